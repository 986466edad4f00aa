// What the listings cost and keep: the calls a probe makes, when a folder is
// listed, that a run forgets, and the bound on the names held.
#include "EngineHarness.h"
#include "ListingAhead.h"
#include "ListingSources.h"
#include "PosixServices.h"
#include "TempTree.h"

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tessarin::test {

using posix::ListingAhead;
using posix::ListingSource;
using posix::PosixServices;
using posix::ProbeMode;
namespace {

// This machine's own entry types, with names known to be exact whatever the
// file system, so the counts below do not depend on where the tests run.
class ExactSource final : public ListingSource {
public:
    bool NamesAreExact(const std::string &) override { return true; }
};

enum class Source { Exact, Untyped };

struct ProbeCostCase {
    const char *name;
    Source source;
    std::string probe; // below bin
    std::string answer;
    std::uint64_t calls; // stat calls the probe makes
};

void PrintTo(const ProbeCostCase &c, std::ostream *out)
{
    *out << c.name;
}

class ListingCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        tree.file("bin/demo.exe");
        tree.file("bin/core.dll");
        tree.file("bin/.hidden");
        tree.symlink("bin/link.dll", "core.dll");
        tree.symlink("bin/broken", "nowhere");
        tree.folder("bin/sub");
    }

    std::string bin(const std::string &name = {}) const
    {
        std::string path = tree.rootText() + "\\bin";
        if (!name.empty())
            path.append(1, '\\').append(name);
        return path;
    }

    TempTree tree;
    ExactSource exact;
    UntypedSource untyped;
};

class ProbeCostTest : public ListingCacheTest, public testing::WithParamInterface<ProbeCostCase> { };

// bin counted first, then demo.exe probed once: that probe is asked live and
// shows the folder can be searched; the probe of the case comes after.
TEST_P(ProbeCostTest, AfterACountListing)
{
    const ProbeCostCase &c = GetParam();
    PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Measured(),
        c.source == Source::Exact ? static_cast<ListingSource *>(&exact) : &untyped);
    const RunMemoryScope run(services.runMemory());
    ASSERT_EQ(services.fileSystem().GetFolder(bin())->FilesCount(), 5);
    ASSERT_EQ(services.search().FindFirstFile(bin("demo.exe")), "demo.exe");
    const ListingCache::Counters before = services.cache().counters();
    EXPECT_EQ(services.search().FindFirstFile(bin(c.probe)), c.answer);
    EXPECT_EQ(services.cache().counters().statCalls - before.statCalls, c.calls);
    EXPECT_EQ(services.cache().counters().listings, before.listings);
    // Asked again, a settled link costs nothing more.
    const std::uint64_t settled = services.cache().counters().statCalls;
    EXPECT_EQ(services.search().FindFirstFile(bin(c.probe)), c.answer);
    if (c.probe == "link.dll" || c.probe == "*.dll") {
        EXPECT_EQ(services.cache().counters().statCalls, settled);
    }
}

// The count's own pass settles links and untyped entries with their stat
// call; only a stat that failed (the broken link) is asked again, for its error.
INSTANTIATE_TEST_SUITE_P(Calls, ProbeCostTest,
    testing::Values(ProbeCostCase { "RegularFile", Source::Exact, "core.dll", "core.dll", 0 },
        ProbeCostCase { "DotFile", Source::Exact, ".hidden", ".hidden", 0 },
        ProbeCostCase { "MissingName", Source::Exact, "none.exe", "", 0 },
        ProbeCostCase { "CaseDiffers", Source::Exact, "DEMO.EXE", "", 0 },
        ProbeCostCase { "Folder", Source::Exact, "sub", "", 0 },
        ProbeCostCase { "LinkToFile", Source::Exact, "link.dll", "link.dll", 0 },
        ProbeCostCase { "BrokenLink", Source::Exact, "broken", "", 1 },
        ProbeCostCase { "Pattern", Source::Exact, "*.dll", "core.dll", 0 },
        ProbeCostCase { "UntypedFile", Source::Untyped, "core.dll", "core.dll", 0 },
        ProbeCostCase { "UntypedMissingIsAsked", Source::Untyped, "none.exe", "", 1 },
        ProbeCostCase { "UntypedCaseDiffersIsAsked", Source::Untyped, "DEMO.EXE", "", 1 }),
    [](const testing::TestParamInfo<ProbeCostCase> &info) { return std::string(info.param.name); });

TEST_F(ListingCacheTest, PatternsFindTheFirstRegularFileInListingOrder)
{
    PosixServices live(ProbeMode::OneProbe);
    PosixServices cached(ProbeMode::FromListings, ListingCache::Policy::Measured(), &exact);
    const RunMemoryScope run(cached.runMemory());
    for (const std::string pattern : { "*", "*.dll", "?ink.dll", "*e*", "b*", "s*", ".*" })
        EXPECT_EQ(cached.search().FindFirstFile(bin(pattern)), live.search().FindFirstFile(bin(pattern))) << pattern;
    EXPECT_EQ(cached.cache().counters().listings, 1u);
}

TEST_F(ListingCacheTest, ProbesListAFolderOnceEnoughArrive)
{
    const ListingCache::Policy policy { 4, 0, 1u << 17, 4096 };
    PosixServices services(ProbeMode::FromListings, policy, &exact);
    const RunMemoryScope run(services.runMemory());
    const ListingCache::Counters &counters = services.cache().counters();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(services.search().FindFirstFile(bin("demo.exe")), "demo.exe");
    EXPECT_EQ(counters.listings, 0u);
    EXPECT_EQ(counters.statCalls, 3u);
    // The fourth lists the folder and is answered from it, as are those after it.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(services.search().FindFirstFile(bin(i % 2 == 0 ? "core.dll" : "x")), i % 2 == 0 ? "core.dll" : "");
    EXPECT_EQ(counters.listings, 1u);
    EXPECT_EQ(counters.statCalls, 3u);
}

TEST_F(ListingCacheTest, ABigFolderWaitsForProbesInProportionToItsSize)
{
    for (int i = 0; i < 3000; ++i)
        tree.file("big/file-with-a-name-" + std::to_string(i) + ".dat");
    const ListingCache::Policy policy { 4, 8, 1u << 17, 4096 };
    PosixServices services(ProbeMode::FromListings, policy, &exact);
    const RunMemoryScope run(services.runMemory());
    const ListingCache::Counters &counters = services.cache().counters();
    const std::string big = tree.rootText() + "\\big\\file-with-a-name-";
    // A probe for each 8 bytes of the folder's size: no file system spends
    // less on an entry of names this long (ext4 36 bytes, tmpfs 20), so it
    // is listed only once there have been more probes than entries.
    int probes = 0;
    for (; counters.listings == 0 && probes < 100000; ++probes) {
        const std::string name = "file-with-a-name-" + std::to_string(probes % 3000) + ".dat";
        ASSERT_EQ(services.search().FindFirstFile(big + std::to_string(probes % 3000) + ".dat"), name);
    }
    EXPECT_EQ(counters.listings, 1u);
    EXPECT_GE(probes, 3000);
    const std::uint64_t statsSoFar = counters.statCalls;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(services.search().FindFirstFile(big + std::to_string(i) + ".dat").empty());
    EXPECT_EQ(counters.statCalls, statsSoFar);
}

// A folder no count lists, probed once a name: listed once the probes so far
// reach the share of its listing's cost the policy allows, and once its
// listing is retired, listed again after as many probes, its size not asked again.
TEST_F(ListingCacheTest, ManyProbesListAFolderNoCountLists)
{
    constexpr int kFiles = 3000;
    for (int i = 0; i < kFiles; ++i)
        tree.file("many/file-with-a-name-" + std::to_string(i) + ".dat");
    const ListingCache::Policy policy = ListingCache::Policy::Measured();
    PosixServices services(ProbeMode::FromListings, policy, &exact);
    const RunMemoryScope run(services.runMemory());
    const ListingCache::Counters &counters = services.cache().counters();
    const std::string many = tree.rootText() + "\\many\\file-with-a-name-";
    const auto probe = [&](int i) {
        ASSERT_EQ(services.search().FindFirstFile(many + std::to_string(i) + ".dat"),
            "file-with-a-name-" + std::to_string(i) + ".dat");
    };
    int probes = 0;
    for (; probes < kFiles && counters.listings == 0; ++probes)
        probe(probes);
    EXPECT_EQ(counters.listings, 1u);
    EXPECT_LT(probes, kFiles);
    const std::uint64_t statsSoFar = counters.statCalls;
    for (int i = probes; i < kFiles; ++i)
        probe(i);
    EXPECT_EQ(counters.statCalls, statsSoFar);

    services.cache().NoteInputWait();
    int again = 0;
    for (; again < kFiles && counters.listings == 1; ++again)
        probe(again);
    EXPECT_EQ(counters.listings, 2u);
    struct stat st { };
    ASSERT_EQ(::stat((tree.root() / "many").c_str(), &st), 0);
    EXPECT_EQ(again, static_cast<int>(policy.ProbesNeeded(st.st_size)));
}

TEST_F(ListingCacheTest, AMissingFolderAnswersWithoutCalls)
{
    PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Eager(), &exact);
    const RunMemoryScope run(services.runMemory());
    for (const std::string name : { "a", "b", "*", "c" })
        EXPECT_EQ(services.search().FindFirstFile(tree.rootText() + "\\none\\" + name), "");
    EXPECT_EQ(services.cache().counters().statCalls, 0u);
    EXPECT_EQ(services.cache().counters().listings, 1u);
}

// A listing is taken once: within a run it stands for the folder; the next
// run, or a check outside any run, sees the folder as it is now.
TEST_F(ListingCacheTest, ListingsLastOneRun)
{
    PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Eager(), &exact);
    services.runMemory()->BeginRun();
    EXPECT_EQ(services.search().FindFirstFile(bin("core.dll")), "core.dll");
    tree.file("bin/new.dll");
    EXPECT_EQ(services.search().FindFirstFile(bin("new.dll")), "");
    EXPECT_GT(services.cache().counters().namesHeld, 0u);
    services.runMemory()->EndRun();
    EXPECT_EQ(services.cache().counters().namesHeld, 0u);
    EXPECT_EQ(services.search().FindFirstFile(bin("new.dll")), "new.dll");

    // Through the engine: each run lists afresh.
    TempTree manifests;
    const std::string manifest = manifests
                                     .file("m.xml",
                                         joinLines({ "<?xml version='1.0'?>", "<FolerName name='bin' count='7'>",
                                             "<fileName>added.dll</fileName>", "</folerName>" }))
                                     .string();
    MemoryGrid grid;
    CheckEngine engine(grid, services.fileSystem(), services.search(), services.runMemory(), services.readAheadHints());
    EXPECT_EQ(engine.Run(tree.rootText(), manifest).text, "\r其中共有2处错误，请仔细检查。");
    tree.file("bin/added.dll");
    EXPECT_EQ(engine.Run(tree.rootText(), manifest).text, "共检查文件数为：2");
    EXPECT_EQ(services.cache().counters().namesHeld, 0u);
}

// A clock the test moves by hand.
class HandClock final : public ListingClock {
public:
    std::int64_t NowMilliseconds() override { return now; }
    std::int64_t now = 1'000'000;
};

struct ChangeCase {
    const char *name;
    bool countFirst; // bin's count lists it; else the probe itself does
    ListingCache::Policy policy;
    std::function<void(const TempTree &)> change;
    std::string probe; // below the root
    std::string answer; // after the change
    // bin's probes told of ahead (as the list reader does), so that the
    // first of them lists it
    bool told = false;
};

void PrintTo(const ChangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class ListingAgeTest : public ListingCacheTest, public testing::WithParamInterface<ChangeCase> { };

// A change after a folder was listed: the listing goes on answering for the
// bound's length, and not a moment longer.
TEST_P(ListingAgeTest, AChangeIsSeenOnceTheListingIsOlderThanTheBound)
{
    const ChangeCase &c = GetParam();
    HandClock clock;
    PosixServices services(ProbeMode::FromListings, c.policy, &exact, &clock);
    const RunMemoryScope run(services.runMemory());
    const std::string probe = tree.rootText() + "\\" + c.probe;
    if (c.countFirst) {
        ASSERT_EQ(services.fileSystem().GetFolder(bin())->FilesCount(), 5);
    }
    if (c.told)
        services.readAheadHints()->ProbesAhead(bin(), 100);
    const std::string before = services.search().FindFirstFile(probe);
    ASSERT_NE(before, c.answer);
    c.change(tree);
    const std::uint64_t listings = services.cache().counters().listings;
    clock.now += ListingCache::kMaxListingAgeMs;
    services.search().FindFirstFile(probe);
    EXPECT_EQ(services.cache().counters().listings, listings) << "listed again within the bound";
    clock.now += 1;
    EXPECT_EQ(services.search().FindFirstFile(probe), c.answer);
    EXPECT_EQ(services.cache().counters().expired, 1u);
}

// Tells how many entries the listings have looked at, so a test can wait
// for a listing made ahead to be done.
class WatchedSource final : public ListingSource {
public:
    unsigned char ReportedType(const dirent &entry) override
    {
        seen.fetch_add(1);
        return entry.d_type;
    }
    bool NamesAreExact(const std::string &) override { return true; }
    std::atomic<int> seen { 0 };
};

// Probes told of ahead into a folder that many probes would list anyway are
// answered from one listing from the first, made on the checking thread or
// ahead on a worker; too few to list the folder are probed one by one.
TEST_F(ListingCacheTest, ProbesToldAheadAreAnsweredFromOneListing)
{
    TempTree many;
    for (int i = 0; i < 100; ++i)
        many.file("d/f" + std::to_string(i));
    const std::string folder = many.rootText() + "\\d";
    const struct {
        const char *name;
        unsigned threads;
        std::size_t told;
        std::uint64_t listings;
        std::uint64_t mostStatCalls;
    } cases[] = {
        { "Here", 0, 100, 1, 3 },
        { "Ahead", 2, 100, 1, 3 },
        { "TooFewToList", 0, 10, 0, 10 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WatchedSource watched;
        PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Measured(), &watched);
        services.SetListAhead(c.threads);
        const RunMemoryScope run(services.runMemory());
        services.readAheadHints()->ProbesAhead(folder, c.told);
        for (int i = 0; c.threads > 0 && i < 2000 && watched.seen.load() < 100; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(c.threads > 0 ? 20 : 0));
        for (std::size_t i = 0; i < c.told; ++i) {
            const std::string name = "f" + std::to_string(i);
            ASSERT_EQ(services.search().FindFirstFile(folder + "\\" + name), name);
        }
        EXPECT_EQ(services.cache().counters().listings, c.listings);
        EXPECT_LE(services.cache().counters().statCalls, c.mostStatCalls);
    }
}

// Listings made ahead and not yet taken hold no more names than the cache may
// hold in all: past that the workers begin no folder (its count lists it),
// and they go on once listings are taken. Two workers, ten folders of a
// hundred names: with room for 150, the second listing done holds the
// workers, and the other worker has begun at most one more.
TEST_F(ListingCacheTest, ListingsMadeAheadHoldNoMoreNamesThanTheBound)
{
    const struct {
        const char *name;
        std::size_t maxNames;
        int mostSeen; // entries looked at before any listing is taken
        int leastTaken; // listings then taken ahead
    } cases[] = {
        { "RoomForAll", 100000, 1000, 10 },
        { "RoomForOneAndAHalf", 150, 300, 2 },
    };
    TempTree folders;
    std::vector<std::string> paths;
    for (int i = 0; i < 10; ++i) {
        const std::string folder = std::string("d") + std::to_string(i);
        for (int f = 0; f < 100; ++f)
            folders.file(folder + "/f" + std::to_string(f));
        paths.push_back((folders.root() / folder).string());
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WatchedSource watched;
        ListingAhead ahead(2, 2, watched, c.maxNames);
        for (const std::string &path : paths)
            ahead.Ask(path, 0, 0);
        // Until the workers have stood still for a while.
        for (int last = -1, still = 0, i = 0; still < 20 && i < 2000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const int now = watched.seen.load();
            still = now == last ? still + 1 : 0;
            last = now;
        }
        EXPECT_LE(watched.seen.load(), c.mostSeen);
        // Every folder is then taken, listed ahead or left to its count.
        int taken = 0;
        for (const std::string &path : paths) {
            if (const std::optional<ListingAhead::Done> done = ahead.Take(path)) {
                ASSERT_TRUE(done->read.listing);
                EXPECT_EQ(done->read.listing->Size(), 100u);
                ++taken;
            }
        }
        EXPECT_GE(taken, c.leastTaken);
    }
}

// A listing made ahead of its count answers under the same rule as any other:
// once older than the bound, or taken before a wait for input, the count
// lists the folder again and sees it as it is.
TEST_F(ListingCacheTest, AListingMadeAheadAnswersOnlyWhileYoung)
{
    const struct {
        const char *name;
        std::function<void(HandClock &, ListingCache &)> age;
        std::int64_t files; // bin's count afterwards
    } cases[] = {
        { "WithinTheBound", [](HandClock &clock, ListingCache &) { clock.now += ListingCache::kMaxListingAgeMs; }, 5 },
        { "PastTheBound", [](HandClock &clock, ListingCache &) { clock.now += ListingCache::kMaxListingAgeMs + 1; },
            6 },
        { "AfterAnInputWait", [](HandClock &, ListingCache &cache) { cache.NoteInputWait(); }, 6 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(tree.root() / "bin/new.dll");
        HandClock clock;
        WatchedSource watched;
        PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Measured(), &watched, &clock);
        services.SetListAhead(2);
        const RunMemoryScope run(services.runMemory());
        services.readAheadHints()->ListAhead(bin());
        // The six entries of bin looked at, and a moment for the thread to finish.
        for (int i = 0; i < 2000 && watched.seen.load() < 6; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tree.file("bin/new.dll");
        c.age(clock, services.cache());
        EXPECT_EQ(services.fileSystem().GetFolder(bin())->FilesCount(), c.files);
        EXPECT_EQ(services.cache().counters().listings, 1u);
    }
}

// A young listing made ahead stands for its folder being there, as its count
// will read it; one that found nothing, or grew too old, leaves the folder to
// be asked as it is now.
TEST_F(ListingCacheTest, AListingMadeAheadFindsItsFolderOnlyWhileYoung)
{
    const struct {
        const char *name;
        std::string folder; // below bin
        std::function<void(HandClock &, ListingCache &)> change;
        bool found;
        std::int64_t files; // when found
        FailureReason::Kind kind; // when not
    } cases[] = {
        { "YoungListingAnswers", "", [](HandClock &, ListingCache &) {}, true, 5, {} },
        { "AbsentWhenListedThenMade", "late", [this](HandClock &, ListingCache &) { tree.file("bin/late/one.dll"); },
            true, 1, {} },
        { "ReplacedPastTheBound", "sub",
            [this](HandClock &clock, ListingCache &) {
                std::filesystem::remove(tree.root() / "bin/sub");
                tree.file("bin/sub");
                clock.now += ListingCache::kMaxListingAgeMs + 1;
            },
            false, 0, FailureReason::Kind::NotAFolder },
        { "RemovedAfterAnInputWait", "sub",
            [this](HandClock &, ListingCache &cache) {
                std::filesystem::remove(tree.root() / "bin/sub");
                cache.NoteInputWait();
            },
            false, 0, FailureReason::Kind::Missing },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(tree.root() / "bin/late");
        std::filesystem::remove(tree.root() / "bin/new.dll");
        std::filesystem::remove(tree.root() / "bin/sub");
        tree.folder("bin/sub");
        HandClock clock;
        WatchedSource watched;
        PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Measured(), &watched, &clock);
        services.SetListAhead(2);
        const RunMemoryScope run(services.runMemory());
        const std::string folder = c.folder.empty() ? bin() : bin(c.folder);
        services.readAheadHints()->ListAhead(folder);
        // bin's six entries looked at, and a moment for the thread to finish.
        for (int i = 0; c.folder.empty() && i < 2000 && watched.seen.load() < 6; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tree.file("bin/new.dll");
        c.change(clock, services.cache());
        FailureReason why;
        const std::unique_ptr<Folder> found = services.fileSystem().GetFolderOrExplain(folder, why);
        ASSERT_EQ(found != nullptr, c.found);
        if (found)
            EXPECT_EQ(found->FilesCount(), c.files);
        else
            EXPECT_EQ(why.kind, c.kind);
    }
}

// A folder probed often but never listed is probed from where it was opened;
// once the path names another folder, the probes see it no later than a
// listing would: past the bound, or after a wait for input.
TEST_F(ListingCacheTest, AFolderHeldOpenIsOpenedAgainOnceOlderThanTheBound)
{
    const struct {
        const char *name;
        std::function<void(HandClock &, ListingCache &)> age;
        std::string answer; // of bin\core.dll once bin is another folder
    } cases[] = {
        { "WithinTheBound", [](HandClock &clock, ListingCache &) { clock.now += ListingCache::kMaxListingAgeMs; },
            "core.dll" },
        { "PastTheBound", [](HandClock &clock, ListingCache &) { clock.now += ListingCache::kMaxListingAgeMs + 1; },
            "" },
        { "AfterAnInputWait", [](HandClock &, ListingCache &cache) { cache.NoteInputWait(); }, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempTree moved;
        std::filesystem::remove_all(tree.root() / "bin");
        tree.file("bin/core.dll");
        HandClock clock;
        // A probe for each byte of the folder's size: held open, never listed.
        PosixServices services(ProbeMode::FromListings, { 1, 1, 1u << 17, 4096 }, &exact, &clock);
        const RunMemoryScope run(services.runMemory());
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(services.search().FindFirstFile(bin("core.dll")), "core.dll");
        std::filesystem::rename(tree.root() / "bin", moved.root() / "bin");
        tree.folder("bin");
        c.age(clock, services.cache());
        EXPECT_EQ(services.search().FindFirstFile(bin("core.dll")), c.answer);
        EXPECT_EQ(services.cache().counters().listings, 0u);
    }
}

const ListingCache::Policy kEager = ListingCache::Policy::Eager();
const ListingCache::Policy kMeasured = ListingCache::Policy::Measured();

INSTANTIATE_TEST_SUITE_P(Changes, ListingAgeTest,
    testing::Values(
        ChangeCase { "FileRemoved", true, kEager,
            [](const TempTree &t) { std::filesystem::remove(t.root() / "bin/core.dll"); }, "bin\\core.dll", "" },
        ChangeCase { "FileRemovedProbedLive", true, kMeasured,
            [](const TempTree &t) { std::filesystem::remove(t.root() / "bin/core.dll"); }, "bin\\core.dll", "" },
        ChangeCase { "FileBecameFolder", true, kEager,
            [](const TempTree &t) {
                std::filesystem::remove(t.root() / "bin/core.dll");
                t.folder("bin/core.dll");
            },
            "bin\\core.dll", "" },
        ChangeCase {
            "FileAdded", true, kEager, [](const TempTree &t) { t.file("bin/new.dll"); }, "bin\\new.dll", "new.dll" },
        ChangeCase { "PatternAfterRemoval", true, kEager,
            [](const TempTree &t) { std::filesystem::remove(t.root() / "bin/core.dll"); }, "bin\\c*.dll", "" },
        ChangeCase { "FolderRemoved", true, kEager,
            [](const TempTree &t) { std::filesystem::remove_all(t.root() / "bin"); }, "bin\\demo.exe", "" },
        ChangeCase { "FolderCreatedAfterAMiss", false, kEager, [](const TempTree &t) { t.file("none/x.txt"); },
            "none\\x.txt", "x.txt" },
        ChangeCase { "FileAddedAfterProbesTold", false, kMeasured, [](const TempTree &t) { t.file("bin/new.dll"); },
            "bin\\new.dll", "new.dll", true },
        ChangeCase { "FileRemovedAfterProbesTold", false, kMeasured,
            [](const TempTree &t) { std::filesystem::remove(t.root() / "bin/core.dll"); }, "bin\\core.dll", "", true }),
    [](const testing::TestParamInfo<ChangeCase> &info) { return std::string(info.param.name); });

// With the manifest on a pipe, a run lasts as long as its writer takes: no
// listing taken before the reader had to wait answers after the wait.
TEST_F(ListingCacheTest, AWaitForManifestInputRetiresTheListings)
{
    TempTree manifests;
    const std::string fifo = (manifests.root() / "m.xml").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Held open for writing, so that the reader's open does not wait for a writer.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto write = [writer](const std::string &text) {
        ASSERT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    write(joinLines({ "<?xml version='1.0'?>", "<FolerName name='bin' count='5'>", "<fileName>demo.exe</fileName>" }));

    PosixServices services(ProbeMode::FromListings, ListingCache::Policy::Measured(), &exact);
    MemoryGrid grid;
    CheckEngine engine(grid, services.fileSystem(), services.search(), services.runMemory(), services.readAheadHints());
    std::thread run([&] { engine.Run(tree.rootText(), fifo); });
    // The reader has read all there is, counted bin and is waiting for more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (services.cache().InputWaits() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(services.cache().InputWaits(), 1u);
    std::filesystem::remove(tree.root() / "bin/core.dll");
    write(joinLines({ "<fileName>core.dll</fileName>", "</folerName>" }));
    ::close(writer);
    run.join();
    EXPECT_EQ(grid.row(1).cells[1].text, "OK");
    EXPECT_EQ(grid.row(2).cells[0].text, "\\bin\\demo.exe");
    EXPECT_EQ(grid.row(2).cells[1].text, "OK");
    EXPECT_EQ(grid.row(3).cells[0].text, "\\bin\\core.dll");
    EXPECT_EQ(grid.row(3).cells[1].text, "ERROR");
}

// Past the bound on names, the listing used longest ago goes, whatever the
// order the folders were listed in.
TEST_F(ListingCacheTest, TheListingUsedLongestAgoGoesFirst)
{
    for (const char *folder : { "a", "b", "c" })
        for (const char *file : { "1", "2", "3" })
            tree.file(std::string(folder) + "/" + file);
    PosixServices services(ProbeMode::FromListings, { 0, 0, 6, 16 }, &exact);
    const RunMemoryScope run(services.runMemory());
    const ListingCache::Counters &counters = services.cache().counters();
    const auto probe = [&](const char *folder, const char *file) {
        EXPECT_EQ(services.search().FindFirstFile(tree.rootText() + "\\" + folder + "\\" + file), file);
        return counters.listings;
    };
    EXPECT_EQ(probe("a", "1"), 1u);
    EXPECT_EQ(probe("b", "1"), 2u);
    EXPECT_EQ(probe("a", "2"), 2u); // a is now the one used last
    EXPECT_EQ(probe("c", "1"), 3u); // room for two: b goes
    EXPECT_EQ(probe("a", "3"), 3u);
    EXPECT_EQ(probe("c", "2"), 3u);
    EXPECT_EQ(probe("b", "2"), 4u);
    EXPECT_LE(counters.peakNamesHeld, 6u);
}

// A run over many folders holds only the folders probed last, within the bound.
TEST_F(ListingCacheTest, NamesHeldStayWithinTheBound)
{
    std::vector<std::string> lines = { "<?xml version='1.0'?>" };
    for (int folder = 0; folder < 60; ++folder) {
        const std::string name = std::string(1, 'f').append(std::to_string(folder));
        lines.push_back("<FolerName name='" + name + "' count='30'>");
        for (int file = 0; file < 30; ++file) {
            tree.file(name + "/" + std::to_string(file) + ".txt");
            lines.push_back("<fileName>" + std::to_string(file) + ".txt</fileName>");
        }
        lines.push_back("</folerName>");
    }
    TempTree manifests;
    const std::string manifest = manifests.file("m.xml", joinLines(lines)).string();
    PosixServices services(ProbeMode::FromListings, { 8, 8, 100, 16 }, &exact);
    MemoryGrid grid;
    CheckEngine engine(grid, services.fileSystem(), services.search(), services.runMemory(), services.readAheadHints());
    EXPECT_EQ(engine.Run(tree.rootText(), manifest).text, "共检查文件数为：1860");
    EXPECT_LE(services.cache().counters().peakNamesHeld, 100u);
    EXPECT_GT(services.cache().counters().fromListing, 1700u);
}

} // namespace
} // namespace tessarin::test
