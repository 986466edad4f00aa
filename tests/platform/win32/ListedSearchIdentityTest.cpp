// The search from listings against one search per file, over generated trees
// and probes: every answer, error and count must be the same.
#include "EngineHarness.h"
#include "LocaleEncoding.h"
#include "PlatformError.h"
#include "TempTree.h"
#include "win32/WidePath.h"
#include "win32/WideText.h"
#include "win32/Win32Services.h"
#include "win32/WindowsApi.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tessarin::test {
namespace {

using win32::ProbeMode;
using win32::Win32Services;

constexpr std::uint64_t kSeed = 0x57A7E5EEDu;
constexpr int kTrees = 10;
constexpr int kProbesPerTree = 400;

// A small generator with results that do not depend on the library's distributions.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed * 0x9E3779B97F4A7C15ull + 1)
    {
    }
    std::uint64_t next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
    template <typename T> const T &of(const std::vector<T> &items) { return items[below(items.size())]; }

private:
    std::uint64_t m_state;
};

// Names in UTF-8: letter case, dot names, names that look like patterns or
// 8.3 short names, Chinese, and a name past the short form.
const std::vector<std::string> kNames = { "a.txt", "A.TXT", "core.dll", "Core.DLL", ".hidden", "x.dll", "readme",
    "[ab].txt", "name", "a b.cfg", "中文.txt", "说明", "PROGRA~1", "a long file name.text" };
const std::vector<std::string> kFolders
    = { "bin", "BIN", "lib", "x.dll", ".cfg", "plugins", "中文", std::string(120, 'L') };

struct GeneratedTree {
    std::vector<std::string> folders; // below the root, "/"-separated, "" the root
    std::vector<std::string> names; // every entry name made, for probes
};

bool exists(const TempTree &tree, const std::string &relative)
{
    return GetFileAttributesW(
               win32::LongFormOf((tree.root() / std::filesystem::path(win32::Utf8ToWide(relative))).wstring()).c_str())
        != INVALID_FILE_ATTRIBUTES;
}

GeneratedTree generateTree(TempTree &tree, Random &random)
{
    GeneratedTree made;
    made.folders.push_back("");
    for (int i = 0; i < 7; ++i) {
        const std::string parent = random.of(made.folders);
        if (std::count(parent.begin(), parent.end(), '/') >= 2)
            continue;
        const std::string folder = (parent.empty() ? "" : parent + "/") + random.of(kFolders);
        // Names differing only in case name one entry here.
        if (exists(tree, folder))
            continue;
        tree.folder(folder);
        if (random.chance(20))
            tree.setAttributes(folder, random.chance(50) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM);
        made.folders.push_back(folder);
    }
    for (const std::string &folder : made.folders) {
        const std::string prefix = folder.empty() ? "" : folder + "/";
        for (std::size_t i = random.below(10); i > 0; --i) {
            const std::string name = random.of(kNames);
            if (exists(tree, prefix + name))
                continue;
            made.names.push_back(name);
            switch (random.below(8)) {
            case 0:
                tree.file(prefix + name);
                tree.setAttributes(prefix + name, FILE_ATTRIBUTE_HIDDEN);
                break;
            case 1:
                tree.file(prefix + name);
                tree.setAttributes(prefix + name, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
                break;
            case 2:
                tree.folder(prefix + name);
                break;
            case 3:
                tree.file(prefix + name);
                tree.setAttributes(prefix + name, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
                break;
            default:
                tree.file(prefix + name);
            }
        }
    }
    // A name with a trailing dot, which only the \\?\ form makes: the
    // system's own probes of "readme." look for "readme".
    std::string dotted = random.of(made.folders);
    dotted += dotted.empty() ? "readme." : "/readme.";
    std::replace(dotted.begin(), dotted.end(), '/', '\\');
    {
        const std::wstring path
            = L"\\\\?\\" + (tree.root() / std::filesystem::path(win32::Utf8ToWide(dotted))).wstring();
        const HANDLE file
            = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            made.names.push_back("readme.");
        }
    }
    made.folders.push_back("nowhere");
    return made;
}

std::string separator(Random &random)
{
    switch (random.below(10)) {
    case 0:
        return "/";
    case 1:
        return "\\\\";
    default:
        return "\\";
    }
}

// A folder below the root as a manifest might write it, in the ANSI code
// page, now and then in another letter case or with "." and ".." in it.
std::string folderText(Random &random, const GeneratedTree &made)
{
    std::string folder = random.of(made.folders);
    if (random.chance(10))
        std::transform(folder.begin(), folder.end(), folder.begin(),
            [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    std::string text;
    std::size_t start = 0;
    while (start <= folder.size() && !folder.empty()) {
        const std::size_t slash = folder.find('/', start);
        const std::string part = folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        text += Utf8ToLocale(part) + separator(random);
        if (random.chance(8))
            text += std::string(random.chance(50) ? "." : "..") + separator(random);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return text;
}

std::string nameText(Random &random, const GeneratedTree &made)
{
    std::string name
        = Utf8ToLocale(made.names.empty() || random.chance(25) ? random.of(kNames) : random.of(made.names));
    switch (random.below(16)) {
    case 0:
        return name.substr(0, random.below(name.size() + 1)) + "*";
    case 1:
        name[random.below(name.size())] = '?';
        return name;
    case 2:
        return "*" + name.substr(random.below(name.size() + 1));
    case 3:
        return name + "x";
    case 4:
        return ""; // a trailing separator
    case 5:
        return random.chance(50) ? "." : "..";
    case 6:
        return name + (random.chance(50) ? "." : " "); // the system drops these
    case 7:
        std::transform(name.begin(), name.end(), name.begin(),
            [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return name;
    case 8:
        return name + "\\" + Utf8ToLocale(random.of(kNames));
    case 9:
        return name.substr(0, random.below(name.size() + 1)) + (random.chance(50) ? "<" : "\"");
    default:
        return name;
    }
}

std::string answerOf(DirectorySearch &search, const std::string &path)
{
    try {
        return "found:" + search.FindFirstFile(path);
    } catch (const PlatformError &error) {
        return "error:" + std::to_string(error.errorNumber());
    }
}

std::string countsOf(FileSystem &fileSystem, const std::string &path)
{
    try {
        const std::unique_ptr<Folder> folder = fileSystem.GetFolder(path);
        const std::int64_t files = folder->FilesCount();
        return std::to_string(files) + "/" + std::to_string(folder->SubFoldersCount());
    } catch (const PlatformError &error) {
        return "error:" + std::to_string(error.errorNumber());
    }
}

struct Contender {
    const char *name;
    ListingPolicy policy;
};

const std::vector<Contender> kContenders = {
    { "eager", ListingPolicy::Eager() },
    { "measured", ListingPolicy::Measured() },
    { "third-probe", { 3, 0, std::size_t { 1 } << 18, 4096 } },
    { "tiny-memory", { 1, 0, 6, 3 } },
};

TEST(ListedSearchIdentity, ListingsAnswerAsOneSearchPerFile)
{
    std::uint64_t fromListing = 0;
    for (int t = 0; t < kTrees; ++t) {
        const std::uint64_t seed = kSeed + static_cast<std::uint64_t>(t);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        TempTree tree;
        const GeneratedTree made = generateTree(tree, random);

        Win32Services oneProbe(ProbeMode::OneProbe);
        std::vector<std::unique_ptr<Win32Services>> contenders;
        for (const Contender &c : kContenders) {
            contenders.push_back(std::make_unique<Win32Services>(ProbeMode::FromListings, c.policy));
            contenders.back()->runMemory()->BeginRun();
        }
        const std::string root = tree.rootText() + "\\";
        for (int p = 0; p < kProbesPerTree; ++p) {
            const bool count = random.chance(10);
            const std::string path = root + folderText(random, made) + (count ? "" : nameText(random, made));
            const std::string expected
                = count ? countsOf(oneProbe.fileSystem(), path) : answerOf(oneProbe.search(), path);
            for (std::size_t c = 0; c < contenders.size(); ++c) {
                Win32Services &services = *contenders[c];
                const std::string got
                    = count ? countsOf(services.fileSystem(), path) : answerOf(services.search(), path);
                ASSERT_EQ(got, expected) << kContenders[c].name << (count ? " count " : " probe ")
                                         << LocaleToUtf8(path);
            }
        }
        for (const auto &services : contenders) {
            fromListing += services->cache().counters().fromListing;
            services->runMemory()->EndRun();
        }
    }
    // The comparison is worth something only when listings answer.
    EXPECT_GT(fromListing, 0u);
}

// Whole runs over generated manifests: the same rows and summary either way.
TEST(ListedSearchIdentity, RunsOverGeneratedManifestsShowTheSameRows)
{
    for (int t = 0; t < kTrees; ++t) {
        const std::uint64_t seed = kSeed * 31 + static_cast<std::uint64_t>(t);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        TempTree tree;
        TempTree manifests;
        const GeneratedTree made = generateTree(tree, random);
        std::vector<std::string> lines = { "<?xml version='1.0' encoding='gb2312'?>" };
        for (int folder = 0; folder < 8; ++folder) {
            std::string name = Utf8ToLocale(random.of(made.folders));
            std::replace(name.begin(), name.end(), '/', '\\');
            const bool counted = random.chance(60);
            lines.push_back(counted ? "<FolerName name='" + name + "' count='" + std::to_string(random.below(8)) + "'>"
                                    : "<FolerName name=\"" + name + "\">");
            for (std::size_t i = random.below(12); i > 0; --i)
                lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
            lines.push_back("</folerName>");
        }
        for (std::size_t i = random.below(6); i > 0; --i)
            lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
        manifests.file("m.xml", joinLines(lines));
        const std::string manifest = manifests.rootText() + "\\m.xml";

        EngineHarness reference(Backend::OneProbe);
        const RunSummary expected = reference.engine.Run(tree.rootText(), manifest);
        const std::vector<ShownRow> rows = reference.rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(LocaleToUtf8(rows.back().text).find("格式错误"), std::string::npos) << LocaleToUtf8(rows.back().text);
        EngineHarness harness(Backend::Listings);
        const RunSummary got = harness.engine.Run(tree.rootText(), manifest);
        EXPECT_EQ(harness.rows(), rows);
        EXPECT_EQ(got.text, expected.text);
    }
}

} // namespace
} // namespace tessarin::test
