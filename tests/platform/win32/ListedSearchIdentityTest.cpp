// The search from listings against one search per file, over generated trees
// and probes: every answer, error and count must be the same.
#include "EngineHarness.h"
#include "LocaleEncoding.h"
#include "ProbeTrees.h"
#include "TempTree.h"
#include "WidePath.h"
#include "WideText.h"
#include "Win32Services.h"
#include "WindowsApi.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tessarin::test {
namespace {

using win32::ProbeMode;
using win32::Win32Services;

// Tree t uses kSeed + t, and the trace prints that sum, so a failing tree can be generated again
// by itself.
constexpr std::uint64_t kSeed = 0x57A7E5EEDu;
constexpr int kTrees = 10;
constexpr int kProbesPerTree = 400;

// Names the system rewrites or refuses.
std::string withDroppedEnd(Random &random, std::string name, const ProbeAlphabet &)
{
    return name + (random.chance(50) ? "." : " "); // the system drops these
}
std::string cutAtBadCharacter(Random &random, std::string name, const ProbeAlphabet &)
{
    return name.substr(0, random.below(name.size() + 1)) + (random.chance(50) ? "<" : "\"");
}

// Names in UTF-8: letter case, dot names, names that look like patterns or
// 8.3 short names, Chinese, and a name past the short form; manifests in the
// ANSI code page, folders now and then in another letter case.
const ProbeAlphabet kAlphabet = {
    { "a.txt", "A.TXT", "core.dll", "Core.DLL", ".hidden", "x.dll", "readme", "[ab].txt", "name", "a b.cfg", "中文.txt",
        "说明", "PROGRA~1", "a long file name.text" },
    { "bin", "BIN", "lib", "x.dll", ".cfg", "plugins", "中文", std::string(120, 'L') },
    Utf8ToLocale,
    "gb2312",
    10,
    16,
    { withDroppedEnd, NameInOtherCase, NameWithSeparator, cutAtBadCharacter },
};

// Folders now and then hidden or system; files of every attribute a
// listing reports.
void hideNowAndThen(TempTree &tree, const std::string &folder, Random &random)
{
    if (random.chance(20))
        tree.setAttributes(folder, random.chance(50) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM);
}

void makeWindowsEntry(TempTree &tree, const std::string &path, const std::string &, Random &random)
{
    switch (random.below(8)) {
    case 0:
        tree.file(path);
        tree.setAttributes(path, FILE_ATTRIBUTE_HIDDEN);
        break;
    case 1:
        tree.file(path);
        tree.setAttributes(path, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
        break;
    case 2:
        tree.folder(path);
        break;
    case 3:
        tree.file(path);
        tree.setAttributes(path, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        break;
    default:
        tree.file(path);
    }
}

GeneratedTree generateTree(TempTree &tree, Random &random)
{
    // Names differing only in case name one entry here.
    GeneratedTree made = growProbeTree(tree, random, kAlphabet, { 7, 10, hideNowAndThen, makeWindowsEntry });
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
        manifests.file("m.xml", probeManifest(random, made));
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
