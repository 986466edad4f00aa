// The listing cache over a reader that stands in for a system: when a folder
// is listed for its probes, how long a listing answers, and how many names
// are held. The same cache serves every system, so this runs on each.
#include "ListingCache.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tessarin::test {
namespace {

class HandClock final : public ListingClock {
public:
    std::int64_t NowMilliseconds() override { return now; }
    std::int64_t now = 1'000'000;
};

// Folders held in memory: each a list of regular files and a size in bytes.
class FakeReader final : public FolderReader {
public:
    struct Folder {
        std::vector<std::string> files;
        std::int64_t bytes = -1;
    };

    std::string KeyOf(std::string_view folder) const override { return std::string(folder); }
    FolderRead ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &) override
    {
        ++reads;
        FolderRead read;
        read.reached = true;
        const auto found = folders.find(folder);
        if (found == folders.end()) {
            read.openFailed = read.absent = true;
            read.error = 2;
            read.listing.reset();
            return read;
        }
        for (const std::string &name : found->second.files) {
            ++read.counts.files;
            if (read.listing && read.listing->Size() >= maxNames) {
                read.tooLarge = true;
                read.listing.reset();
            }
            if (read.listing)
                read.listing->Add(name, ListedType::RegularFile);
        }
        if (read.listing)
            read.listing->Seal();
        return read;
    }
    std::int64_t FolderBytes(const std::string &folder, std::uint64_t &) override
    {
        const auto found = folders.find(folder);
        return found == folders.end() ? -1 : found->second.bytes;
    }
    bool NamesAreExact(const std::string &) override { return true; }
    bool HoldOpen(const std::string &, std::uint64_t &) override { return false; }
    void LetGo() noexcept override { }

    std::map<std::string, Folder> folders;
    int reads = 0;
};

class ListingPolicyTest : public testing::Test {
protected:
    // One probe of name in folder, asked live when the cache cannot answer:
    // the live answer is the reader's folder as it is now.
    bool probe(ListingCache &cache, const std::string &folder, const std::string &name)
    {
        const bool same = folder == m_lastFolder;
        m_lastFolder = folder;
        if (!same)
            m_mark = ListingCache::kNoMark;
        switch (cache.Probe(folder, name, same, m_mark)) {
        case ListingCache::Answer::File:
            return true;
        case ListingCache::Answer::NoFile:
            return false;
        case ListingCache::Answer::AskLive:
        case ListingCache::Answer::AskLiveInHeld:
            break;
        }
        ++liveProbes;
        const auto found = reader.folders.find(folder);
        const bool there = found != reader.folders.end()
            && std::find(found->second.files.begin(), found->second.files.end(), name) != found->second.files.end();
        cache.Learn({ true, there, !there });
        return there;
    }
    void keepCount(ListingCache &cache, const std::string &folder)
    {
        std::uint64_t calls = 0;
        cache.KeepCounted(folder, reader.ReadForProbes(folder, cache.policy().maxNamesHeld, calls));
    }

    FakeReader reader;
    HandClock clock;
    int liveProbes = 0;

private:
    std::string m_lastFolder;
    std::uint64_t m_mark = ListingCache::kNoMark;
};

struct ThresholdCase {
    const char *name;
    ListingPolicy policy;
    std::int64_t folderBytes;
    int listedAt; // the probe that lists the folder; 0: none of those made
};

void PrintTo(const ThresholdCase &c, std::ostream *out)
{
    *out << c.name;
}

class ThresholdTest : public ListingPolicyTest, public testing::WithParamInterface<ThresholdCase> { };

// Probes in a row into one folder: asked live until the policy lists the
// folder, then answered from its listing, misses as well.
TEST_P(ThresholdTest, ListsTheFolderAtTheProbeThePolicyNames)
{
    const ThresholdCase &c = GetParam();
    reader.folders["bin"] = { { "a.dll", "b.dll" }, c.folderBytes };
    ListingCache cache(c.policy, reader, clock);
    const RunMemoryScope run(&cache);
    constexpr int kProbes = 40;
    int listedAt = 0;
    for (int i = 1; i <= kProbes; ++i) {
        ASSERT_TRUE(probe(cache, "bin", i % 2 == 0 ? "a.dll" : "b.dll"));
        if (listedAt == 0 && reader.reads > 0)
            listedAt = i;
    }
    EXPECT_EQ(listedAt, c.listedAt);
    EXPECT_EQ(reader.reads, c.listedAt > 0 ? 1 : 0);
    EXPECT_EQ(liveProbes, c.listedAt > 0 ? c.listedAt - 1 : kProbes);
    if (c.listedAt > 0) {
        EXPECT_FALSE(probe(cache, "bin", "c.dll"));
    }
}

constexpr std::size_t kNames = 1u << 17;

INSTANTIATE_TEST_SUITE_P(Policies, ThresholdTest,
    testing::Values(ThresholdCase { "ZeroListsAtTheFirstProbe", { 0, 0, kNames, 4096 }, -1, 1 },
        ThresholdCase { "OneListsAtTheFirstProbe", { 1, 0, kNames, 4096 }, -1, 1 },
        ThresholdCase { "FourListsAtTheFourth", { 4, 0, kNames, 4096 }, 4096, 4 },
        ThresholdCase { "ABigFolderWaitsForProbesByItsSize", { 4, 8, kNames, 4096 }, 160, 20 },
        ThresholdCase { "ASmallFolderWaitsForTheThresholdOnly", { 4, 8, kNames, 4096 }, 16, 4 },
        ThresholdCase { "NoSizeListsAtTheThreshold", { 4, 8, kNames, 4096 }, -1, 4 },
        ThresholdCase { "NeverForProbes", { ListingPolicy::kNeverForProbes, 0, kNames, 4096 }, -1, 0 }),
    [](const testing::TestParamInfo<ThresholdCase> &info) { return std::string(info.param.name); });

struct FreshnessCase {
    const char *name;
    bool counted; // a count's listing, the policy never listing for probes; else the probes' own
    std::int64_t wait; // milliseconds passed after the listing
    bool inputWait; // a wait for manifest input came after it
    bool answersStill; // the listing still answers, the removed file found
};

void PrintTo(const FreshnessCase &c, std::ostream *out)
{
    *out << c.name;
}

class FreshnessTest : public ListingPolicyTest, public testing::WithParamInterface<FreshnessCase> { };

// A file removed after its folder was listed: the listing answers for the
// bound's length after it was taken and not a moment longer, nor after a
// wait for input.
TEST_P(FreshnessTest, AListingAnswersWhileItIsYoung)
{
    const FreshnessCase &c = GetParam();
    reader.folders["bin"] = { { "a.dll", "b.dll" }, -1 };
    const ListingPolicy policy { c.counted ? ListingPolicy::kNeverForProbes : 0, 0, kNames, 4096 };
    ListingCache cache(policy, reader, clock);
    const RunMemoryScope run(&cache);
    if (c.counted)
        keepCount(cache, "bin");
    ASSERT_TRUE(probe(cache, "bin", "a.dll"));
    ASSERT_EQ(liveProbes, 0);
    reader.folders["bin"].files = { "b.dll" };
    clock.now += c.wait;
    if (c.inputWait)
        cache.NoteInputWait();
    EXPECT_EQ(probe(cache, "bin", "a.dll"), c.answersStill);
    EXPECT_EQ(cache.counters().expired, c.answersStill ? 0u : 1u);
    EXPECT_EQ(cache.Held("bin") != nullptr, c.answersStill || !c.counted);
}

INSTANTIATE_TEST_SUITE_P(Listings, FreshnessTest,
    testing::Values(FreshnessCase { "ProbedWithinTheBound", false, ListingPolicy::kMaxListingAgeMs, false, true },
        FreshnessCase { "ProbedPastTheBound", false, ListingPolicy::kMaxListingAgeMs + 1, false, false },
        FreshnessCase { "ProbedAfterAnInputWait", false, 0, true, false },
        FreshnessCase { "CountedWithinTheBound", true, ListingPolicy::kMaxListingAgeMs, false, true },
        FreshnessCase { "CountedPastTheBound", true, ListingPolicy::kMaxListingAgeMs + 1, false, false },
        FreshnessCase { "CountedAfterAnInputWait", true, 0, true, false }),
    [](const testing::TestParamInfo<FreshnessCase> &info) { return std::string(info.param.name); });

// The names held stay within the bound however many folders are counted,
// the oldest listings let go first; a folder with more names than the bound
// is never held, and its probes are asked live.
TEST_F(ListingPolicyTest, TheNamesHeldStayWithinTheBound)
{
    const ListingPolicy policy { ListingPolicy::kNeverForProbes, 0, 5, 4096 };
    ListingCache cache(policy, reader, clock);
    const RunMemoryScope run(&cache);
    for (const char *folder : { "a", "b", "c", "d" }) {
        reader.folders[folder] = { { "1", "2", "3" }, -1 };
        keepCount(cache, folder);
        EXPECT_LE(cache.counters().namesHeld, policy.maxNamesHeld);
        EXPECT_NE(cache.Held(folder), nullptr) << folder;
    }
    EXPECT_EQ(cache.Held("a"), nullptr);
    EXPECT_LE(cache.counters().peakNamesHeld, policy.maxNamesHeld);

    reader.folders["big"] = { { "1", "2", "3", "4", "5", "6" }, -1 };
    keepCount(cache, "big");
    EXPECT_EQ(cache.Held("big"), nullptr);
    EXPECT_TRUE(probe(cache, "big", "6"));
    EXPECT_EQ(liveProbes, 1);
}

// Outside a run nothing is kept and every probe is asked live.
TEST_F(ListingPolicyTest, OutsideARunNothingIsKept)
{
    reader.folders["bin"] = { { "a.dll" }, -1 };
    ListingCache cache({ 0, 0, kNames, 4096 }, reader, clock);
    keepCount(cache, "bin");
    EXPECT_EQ(cache.Held("bin"), nullptr);
    EXPECT_TRUE(probe(cache, "bin", "a.dll"));
    EXPECT_TRUE(probe(cache, "bin", "a.dll"));
    EXPECT_EQ(liveProbes, 2);
    EXPECT_EQ(reader.reads, 1); // the count's own
}

} // namespace
} // namespace tessarin::test
