// The search from listings against one probe per file, over generated trees
// and probes: every answer, error and count must be the same.
#include "EngineHarness.h"
#include "ListingSources.h"
#include "PlatformError.h"
#include "PosixServices.h"
#include "ProbeTrees.h"
#include "TempTree.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace tessarin::test {

using posix::PosixServices;
using posix::ProbeMode;
namespace {

constexpr std::uint64_t kSeed = 0x7E55A21Bu;
constexpr int kTrees = 12;
constexpr int kProbesPerTree = 400;

// Names that differ only in letter case, dot names, wildcard characters and
// brackets in real names, folders named like files; manifests in UTF-8.
const ProbeAlphabet kAlphabet = {
    { "a.txt", "A.txt", "a.TXT", "core.dll", "Core.dll", ".hidden", "x.dll", "readme", "[ab].txt", "n?me", "name",
        "a b.cfg", "中文.txt", "*" },
    { "bin", "Bin", "lib", "x.dll", ".cfg", "plugins", "中文" },
    UnchangedText,
    "utf-8",
    0,
    12,
    { NameWithSeparator },
};

// Entries of every kind a listing reports: files, folders, fifos, links to
// files, folders and nothing, links that loop.
void makePosixEntry(TempTree &tree, const std::string &path, const std::string &name, Random &random)
{
    switch (random.below(8)) {
    case 0:
        tree.symlink(path, random.of(kAlphabet.names)); // to a file, a folder or nothing
        break;
    case 1:
        tree.symlink(path, name); // a link to itself: it loops
        break;
    case 2:
        tree.symlink(path, "/" + random.of(kAlphabet.folders)); // outside, mostly broken
        break;
    case 3:
        ::mkfifo((tree.root() / path).c_str(), 0644);
        break;
    case 4:
        tree.folder(path);
        break;
    default:
        tree.file(path);
    }
}

GeneratedTree generateTree(TempTree &tree, Random &random)
{
    GeneratedTree made = growProbeTree(tree, random, kAlphabet, { 6, 9, nullptr, makePosixEntry });
    // A folder part that is a link to a folder, and one that is a link to a file.
    tree.symlink("binlink", "bin");
    tree.symlink("filelink", "readme");
    made.folders.push_back("binlink");
    made.folders.push_back("filelink");
    made.folders.push_back("nowhere");
    return made;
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
            contenders.back()->SetListAhead(c.aheadThreads);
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
        const std::string manifest = manifests.file("m.xml", probeManifest(random, made)).string();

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
