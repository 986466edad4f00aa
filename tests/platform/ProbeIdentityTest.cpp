// The search from listings against one probe per file, over generated trees
// and probes: every answer, error and count must be the same.
#include "EngineHarness.h"
#include "ListingSources.h"
#include "PlatformError.h"
#include "TempTree.h"
#include "posix/PosixServices.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace tessarin::test {
namespace {

constexpr std::uint64_t kSeed = 0x7E55A21Bu;
constexpr int kTrees = 12;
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

// Names that differ only in letter case, dot names, wildcard characters and
// brackets in real names, folders named like files.
const std::vector<std::string> kNames = { "a.txt", "A.txt", "a.TXT", "core.dll", "Core.dll", ".hidden", "x.dll",
    "readme", "[ab].txt", "n?me", "name", "a b.cfg", "中文.txt", "*" };
const std::vector<std::string> kFolders = { "bin", "Bin", "lib", "x.dll", ".cfg", "plugins", "中文" };

struct GeneratedTree {
    std::vector<std::string> folders; // below the root, "/"-separated, "" the root
    std::vector<std::string> names; // every entry name made, for probes
};

GeneratedTree generateTree(TempTree &tree, Random &random)
{
    GeneratedTree made;
    made.folders.push_back("");
    for (int i = 0; i < 6; ++i) {
        const std::string parent = random.of(made.folders);
        if (std::count(parent.begin(), parent.end(), '/') >= 2)
            continue;
        const std::string folder = (parent.empty() ? "" : parent + "/") + random.of(kFolders);
        tree.folder(folder);
        if (std::find(made.folders.begin(), made.folders.end(), folder) == made.folders.end())
            made.folders.push_back(folder);
    }
    for (const std::string &folder : made.folders) {
        const std::string prefix = folder.empty() ? "" : folder + "/";
        const std::size_t entries = random.below(9);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string name = random.of(kNames);
            const std::filesystem::path path = tree.root() / (prefix + name);
            if (std::filesystem::exists(std::filesystem::symlink_status(path)))
                continue;
            made.names.push_back(name);
            switch (random.below(8)) {
            case 0:
                tree.symlink(prefix + name, random.of(kNames)); // to a file, a folder or nothing
                break;
            case 1:
                tree.symlink(prefix + name, name); // a link to itself: it loops
                break;
            case 2:
                tree.symlink(prefix + name, "/" + random.of(kFolders)); // outside, mostly broken
                break;
            case 3:
                ::mkfifo(path.c_str(), 0644);
                break;
            case 4:
                tree.folder(prefix + name);
                break;
            default:
                tree.file(prefix + name);
            }
        }
    }
    // A folder part that is a link to a folder, and one that is a link to a file.
    tree.symlink("binlink", "bin");
    tree.symlink("filelink", "readme");
    made.folders.push_back("binlink");
    made.folders.push_back("filelink");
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

// A folder below the root as the manifest might write it, with "." and ".."
// components now and then.
std::string folderText(Random &random, const GeneratedTree &made)
{
    std::string folder = random.of(made.folders);
    std::string text;
    std::size_t start = 0;
    while (start <= folder.size() && !folder.empty()) {
        const std::size_t slash = folder.find('/', start);
        const std::string part = folder.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        text += part + separator(random);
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
    std::string name = made.names.empty() || random.chance(25) ? random.of(kNames) : random.of(made.names);
    switch (random.below(12)) {
    case 0:
        return name.substr(0, random.below(name.size() + 1)) + "*";
    case 1:
        if (!name.empty())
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
        return name + "\\" + random.of(kNames); // "\" inside a name is a separator too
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

// The same question as a file check asks it: found or not, without the name.
std::string existsOf(DirectorySearch &search, const std::string &path)
{
    try {
        return search.FindsFile(path) ? "found" : "missing";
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

// The backends compared with the one-probe path, each within one run.
struct Contender {
    const char *name;
    ListingCache::Policy policy;
    bool mixedSource;
    unsigned aheadThreads = 0; // with threads, the counts of the next probes are named ahead
};

const std::vector<Contender> kContenders = {
    { "eager", ListingCache::Policy::Eager(), false },
    { "measured", ListingCache::Policy::Measured(), false },
    { "second-probe", { 2, 0, 1u << 17, 4096 }, false },
    // A probe for each byte of a folder: folders stay unlisted, held open and probed from there.
    { "held-open", { 1, 1, 1u << 17, 4096 }, false },
    { "held-open-mixed", { 1, 1, 1u << 17, 4096 }, true },
    { "tiny-memory", { 1, 0, 6, 3 }, false },
    { "mixed-types", ListingCache::Policy::Eager(), true },
    { "mixed-tiny", { 1, 0, 6, 3 }, true },
    { "ahead", ListingCache::Policy::Measured(), false, 3 },
    { "ahead-mixed-tiny", { 1, 0, 6, 3 }, true, 2 },
};

// How far ahead the counts are named: past probes into other folders, and
// now and then past a count never asked for.
constexpr int kProbesAhead = 12;

TEST(ProbeIdentity, ListingsAnswerAsOneProbePerFile)
{
    for (int t = 0; t < kTrees; ++t) {
        const std::uint64_t seed = kSeed + static_cast<std::uint64_t>(t);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        TempTree tree;
        const GeneratedTree made = generateTree(tree, random);

        PosixServices oneProbe(ProbeMode::OneProbe);
        std::vector<std::unique_ptr<MixedSource>> sources;
        std::vector<std::unique_ptr<PosixServices>> contenders;
        for (const Contender &c : kContenders) {
            sources.push_back(std::make_unique<MixedSource>(seed));
            contenders.push_back(std::make_unique<PosixServices>(
                ProbeMode::FromListings, c.policy, c.mixedSource ? sources.back().get() : nullptr));
            contenders.back()->cache().SetListAhead(c.aheadThreads);
            contenders.back()->runMemory()->BeginRun();
        }
        const std::string root = tree.rootText() + "\\";
        std::vector<std::pair<bool, std::string>> probes; // count or not, path
        for (int p = 0; p < kProbesPerTree; ++p) {
            const bool count = random.chance(10);
            probes.emplace_back(count, root + folderText(random, made) + (count ? "" : nameText(random, made)));
        }
        for (int p = 0; p < kProbesPerTree; ++p) {
            const auto &[count, path] = probes[std::size_t(p)];
            const std::string expected
                = count ? countsOf(oneProbe.fileSystem(), path) : answerOf(oneProbe.search(), path);
            const std::size_t next = std::size_t(p) + kProbesAhead;
            const bool nameNext = next < probes.size() && (probes[next].first || random.chance(3));
            for (std::size_t c = 0; c < contenders.size(); ++c) {
                PosixServices &services = *contenders[c];
                if (nameNext && kContenders[c].aheadThreads > 0)
                    services.readAheadHints()->ListAhead(probes[next].second);
                const std::string got
                    = count ? countsOf(services.fileSystem(), path) : answerOf(services.search(), path);
                ASSERT_EQ(got, expected) << kContenders[c].name << (count ? " count " : " probe ") << path;
            }
        }
        for (std::size_t c = 0; c < contenders.size(); ++c) {
            EXPECT_LE(contenders[c]->cache().counters().peakNamesHeld, kContenders[c].policy.maxNamesHeld);
            contenders[c]->runMemory()->EndRun();
        }
    }
}

// Probes come folder by folder, as a manifest's file lines do, so a folder's
// split is reused from one probe to the next: names with separators, patterns,
// dot names, bytes beyond ASCII and empty names in a row into one folder, and
// the folder changed now and then, answer as one probe per file does.
TEST(ProbeIdentity, ProbesInARowIntoOneFolderAnswerAsOneProbePerFile)
{
    using namespace std::string_literals;
    // A NUL names nothing, wherever it stands in the name or its folder.
    const std::vector<std::string> oddNames = { "a.txt/x", "bin/a.txt", "a.txt\\", "中文.txt", "a.txt", "*.txt", "",
        ".", "a.txt\0"s, "\0a.txt"s, "a\0.txt"s,
        // Each kind of byte past the first eight of a name, and in its last ones.
        "core.dllx/a.txt", "core.dll*", "core.dll.tx?", "core.dll\\a.txt", "core.dll中文", "core.dll\0"s,
        "0123456789abcdef/a", "0123456789abcdef*", "x.dll.0123456?" };
    for (int t = 0; t < kTrees; ++t) {
        const std::uint64_t seed = kSeed * 7 + static_cast<std::uint64_t>(t);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        TempTree tree;
        const GeneratedTree made = generateTree(tree, random);

        PosixServices oneProbe(ProbeMode::OneProbe);
        PosixServices eager(ProbeMode::FromListings, ListingCache::Policy::Eager());
        PosixServices measured(ProbeMode::FromListings, ListingCache::Policy::Measured());
        eager.runMemory()->BeginRun();
        measured.runMemory()->BeginRun();
        const std::string root = tree.rootText() + "\\";
        for (int group = 0; group < kProbesPerTree / 8; ++group) {
            const std::string folder = root + (random.chance(5) ? "bin\0\\"s : folderText(random, made));
            for (std::size_t k = 1 + random.below(8); k > 0; --k) {
                const std::string name = random.chance(20) ? random.of(oddNames) : nameText(random, made);
                const std::string path = folder + name;
                const std::string expected = answerOf(oneProbe.search(), path);
                const std::string exists = existsOf(oneProbe.search(), path);
                EXPECT_EQ(answerOf(eager.search(), path), expected) << "eager " << path;
                EXPECT_EQ(existsOf(eager.search(), path), exists) << "eager " << path;
                EXPECT_EQ(existsOf(measured.search(), path), exists) << "measured " << path;
                EXPECT_EQ(answerOf(measured.search(), path), expected) << "measured " << path;
            }
        }
        eager.runMemory()->EndRun();
        measured.runMemory()->EndRun();
    }
}

// A path's bytes split where its locale's characters say: the byte 0x5C after
// 0x81 is a "\\" in UTF-8, where 0x81 alone does not decode, but the second
// byte of one character in GBK. A folder split in a run under one locale is
// split anew in the next run under the other.
TEST(ProbeIdentity, AFolderSplitUnderOneLocaleIsSplitAgainUnderTheNext)
{
    TempTree tree;
    const std::string lead = "\x81";
    tree.file(lead + "/a.dat");
    tree.file(lead + "\\b.dat"); // one name in GBK, holding the byte 0x5C
    const std::string root = tree.rootText() + "\\";
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    PosixServices oneProbe(ProbeMode::OneProbe);
    PosixServices listings(ProbeMode::FromListings, ListingCache::Policy::Eager());
    // The one-probe answer, once the path was probed in a run of its own from listings.
    const auto probeInRun = [&](const char *locale, const std::string &path) -> std::optional<std::string> {
        if (std::setlocale(LC_ALL, locale) == nullptr)
            return std::nullopt;
        listings.runMemory()->BeginRun();
        const std::string expected = existsOf(oneProbe.search(), path);
        EXPECT_EQ(existsOf(listings.search(), path), expected) << locale << " " << path;
        listings.runMemory()->EndRun();
        return expected;
    };
    const std::optional<std::string> utf8 = probeInRun("C.UTF-8", root + lead + "\\a.dat");
    const std::optional<std::string> gbk = probeInRun("zh_CN.GBK", root + lead + "\\b.dat");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(utf8, "found"); // a.dat in the folder named by the byte 0x81
    if (!gbk)
        GTEST_SKIP() << "no zh_CN.GBK locale (scripts/install-deps.sh makes it)";
    EXPECT_EQ(*gbk, "found"); // the name of two characters in the root
}

// Whole runs over generated manifests: the same rows and summary either way.
TEST(ProbeIdentity, RunsOverGeneratedManifestsShowTheSameRows)
{
    for (int t = 0; t < kTrees; ++t) {
        const std::uint64_t seed = kSeed * 31 + static_cast<std::uint64_t>(t);
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        TempTree tree;
        TempTree manifests;
        const GeneratedTree made = generateTree(tree, random);
        std::vector<std::string> lines = { "<?xml version='1.0' encoding='utf-8'?>" };
        for (int folder = 0; folder < 8; ++folder) {
            std::string name = random.of(made.folders);
            std::replace(name.begin(), name.end(), '/', '\\');
            const bool counted = random.chance(60);
            // Without a count the name is in double quotes.
            lines.push_back(counted ? "<FolerName name='" + name + "' count='" + std::to_string(random.below(8)) + "'>"
                                    : "<FolerName name=\"" + name + "\">");
            for (std::size_t i = random.below(12); i > 0; --i)
                lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
            lines.push_back("</folerName>");
        }
        for (std::size_t i = random.below(6); i > 0; --i)
            lines.push_back("<fileName>" + nameText(random, made) + "</fileName>");
        const std::string manifest = manifests.file("m.xml", joinLines(lines)).string();

        EngineHarness reference(Backend::OneProbe);
        const RunSummary expected = reference.engine.Run(tree.rootText(), manifest);
        // The generated manifest is read to its end: every line makes its check.
        const std::vector<ShownRow> rows = reference.rows();
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.back().text.find("格式错误"), std::string::npos) << rows.back().text;
        for (const Backend backend : { Backend::Listings, Backend::UntypedListings, Backend::ReadAhead }) {
            EngineHarness harness(backend);
            const RunSummary got = harness.engine.Run(tree.rootText(), manifest);
            EXPECT_EQ(harness.rows(), reference.rows());
            EXPECT_EQ(got.text, expected.text);
        }
    }
}

} // namespace
} // namespace tessarin::test
