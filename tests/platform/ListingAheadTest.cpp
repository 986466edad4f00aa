// Listings made ahead as a count takes them: asked in manifest order, each
// taken once, those the manifest has passed dropped, and at most a bounded
// number waiting. Every listing a case takes is begun before it is taken, and
// the take waits for it as long as need be, so what it answers does not hang
// on how fast the worker runs.
#include "ListingAhead.h"

#include "TempTree.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessarin::test {

using posix::ListingAhead;
using posix::ListingSource;
namespace {

// Folder dK holds K % 70 + 1 files named dK-f0 and on; seeing dK-f0 tells that a
// listing of dK has begun.
class BegunSource final : public ListingSource {
public:
    unsigned char ReportedType(const dirent &entry) override
    {
        const std::string name = entry.d_name;
        const auto dash = name.find("-f0");
        if (dash != std::string::npos && dash + 3 == name.size()) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            ++m_begun[name.substr(0, dash)];
        }
        return entry.d_type;
    }
    int begun(const std::string &folder)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_begun[folder];
    }

private:
    std::mutex m_mutex;
    std::map<std::string, int> m_begun;
};

struct Step {
    enum Kind { Ask, Take, Clear, Wait } kind;
    int folder = 0;
    // For a take: the files its listing holds, or none when nothing is taken.
    std::optional<int> files = std::nullopt;
    // For a take of a listing and a wait: the listings of the folder begun by then.
    int begun = 1;
};

struct AheadCase {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const AheadCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<Step> askEach(int from, int to)
{
    std::vector<Step> steps;
    for (int k = from; k < to; ++k)
        steps.push_back({ Step::Ask, k });
    return steps;
}

std::vector<Step> joined(std::vector<Step> first, const std::vector<Step> &then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

class ListingAheadTest : public testing::TestWithParam<AheadCase> {
protected:
    // More than may wait at once; made once for every case, as none writes to it.
    static constexpr int kFolders = 262;

    static void SetUpTestSuite()
    {
        tree = std::make_unique<TempTree>();
        for (int k = 0; k < kFolders; ++k) {
            std::string folder = "d";
            folder += std::to_string(k);
            for (int f = 0; f <= k % 70; ++f)
                tree->file(folder + '/' + folder + "-f" + std::to_string(f));
        }
    }
    static void TearDownTestSuite() { tree.reset(); }
    static std::string pathOf(int k) { return tree->rootText() + "/d" + std::to_string(k); }

    static inline std::unique_ptr<TempTree> tree;
};

TEST_P(ListingAheadTest, TakesWhatWasAskedOnceInOrder)
{
    BegunSource source;
    ListingAhead ahead(1, 1, source, 1u << 17, std::chrono::seconds(10));
    const auto waitFor = [&](const Step &step) {
        const std::string folder = std::string("d") + std::to_string(step.folder);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.begun(folder) < step.begun && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return source.begun(folder) >= step.begun;
    };
    for (const Step &step : GetParam().steps) {
        switch (step.kind) {
        case Step::Ask:
            ahead.Ask(pathOf(step.folder), 0, 0);
            break;
        case Step::Clear:
            ahead.Clear();
            break;
        case Step::Wait:
            ASSERT_TRUE(waitFor(step)) << "d" << step.folder << " was never listed";
            break;
        case Step::Take: {
            // The one worker lists in the order asked, so those before it are done.
            if (step.files) {
                ASSERT_TRUE(waitFor(step)) << "d" << step.folder << " was never listed";
            }
            const std::optional<ListingAhead::Done> done = ahead.Take(pathOf(step.folder));
            SCOPED_TRACE("take d" + std::to_string(step.folder));
            ASSERT_EQ(done.has_value(), step.files.has_value());
            if (done) {
                EXPECT_EQ(done->read.error, 0);
                EXPECT_EQ(done->read.counts.files, *step.files);
                ASSERT_NE(done->read.listing, nullptr);
                EXPECT_EQ(done->read.listing->Size(), static_cast<std::size_t>(*step.files));
                EXPECT_NE(done->read.listing->Find(std::string("d") + std::to_string(step.folder) + "-f0"),
                    FolderListing::npos);
            }
            break;
        }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ListingAheadTest,
    testing::Values(AheadCase { "InTheOrderAsked",
                        { { Step::Ask, 0 }, { Step::Ask, 1 }, { Step::Ask, 2 }, { Step::Take, 0, 1 },
                            { Step::Take, 1, 2 }, { Step::Take, 2, 3 } } },
        // The manifest has passed d0 and d1 once d2 is counted.
        AheadCase { "ThosePassedAreDropped",
            { { Step::Ask, 0 }, { Step::Ask, 1 }, { Step::Ask, 2 }, { Step::Ask, 3 }, { Step::Take, 2, 3 },
                { Step::Take, 0 }, { Step::Take, 1 }, { Step::Take, 3, 4 } } },
        // A folder never asked for drops nothing.
        AheadCase { "OneNeverAskedLeavesTheRest", { { Step::Ask, 0 }, { Step::Take, 5 }, { Step::Take, 0, 1 } } },
        AheadCase { "AskedTwiceListedOnce",
            { { Step::Ask, 0 }, { Step::Ask, 0 }, { Step::Ask, 1 }, { Step::Take, 0, 1 }, { Step::Take, 0 },
                { Step::Take, 1, 2 } } },
        // Once taken, the same folder may be asked for again, as a manifest
        // naming it twice does.
        AheadCase { "AskedAgainOnceTaken",
            { { Step::Ask, 0 }, { Step::Take, 0, 1 }, { Step::Ask, 0 }, { Step::Ask, 1 }, { Step::Take, 0, 1, 2 },
                { Step::Take, 1, 2 } } },
        // 256 wait at most: the rest are not asked for, until takes make room.
        AheadCase { "AtMost256Waiting",
            joined(askEach(0, 262),
                { { Step::Take, 255, 46 }, { Step::Take, 256 }, { Step::Ask, 256 }, { Step::Ask, 261 },
                    { Step::Take, 256, 47 }, { Step::Take, 261, 52 } }) },
        // Room is made as each is taken, round and round the waiting ones.
        AheadCase { "ManyMoreThanWaitAtOnce",
            joined(joined(askEach(0, 40), { { Step::Take, 0, 1 }, { Step::Take, 39, 40 } }),
                joined(askEach(40, 70), { { Step::Take, 40, 41 }, { Step::Take, 69, 70 } })) },
        // Cleared at the end of a run: nothing is taken, and a folder may be asked for again.
        AheadCase { "NothingAfterClear",
            { { Step::Ask, 0 }, { Step::Ask, 1 }, { Step::Ask, 2 }, { Step::Wait, 2 }, { Step::Clear },
                { Step::Take, 0 }, { Step::Take, 1 }, { Step::Ask, 0 }, { Step::Take, 0, 1, 2 } } }),
    [](const testing::TestParamInfo<AheadCase> &info) { return std::string(info.param.name); });

// Each folder holds one file, named after it; the listing is held on it, off
// a core (as on a disk) or on one (as a thread on a busy machine is held).
class HeldSource final : public ListingSource {
public:
    HeldSource(bool offCore, std::chrono::milliseconds hold, std::chrono::milliseconds lastHold)
        : m_offCore(offCore)
        , m_hold(hold)
        , m_lastHold(lastHold)
    {
    }
    unsigned char ReportedType(const dirent &entry) override
    {
        const std::string name = entry.d_name;
        if (name == "." || name == "..")
            return entry.d_type;
        const bool last = name == "last";
        if (last)
            lastBegun.store(true);
        const auto hold = last ? m_lastHold : m_hold;
        if (m_offCore) {
            std::this_thread::sleep_for(hold);
        } else {
            const auto begun = std::chrono::steady_clock::now();
            const std::int64_t cpuBegun = threadCpuNs();
            while (std::chrono::steady_clock::now() < begun + hold) { }
            // A busy machine may take the core away meanwhile, which is what
            // a disk wait looks like to the listings.
            const auto wallNs
                = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - begun)
                      .count();
            if (wallNs - (threadCpuNs() - cpuBegun) > kOffCoreNs)
                offCoreHolds.fetch_add(1);
        }
        held.fetch_add(1);
        return entry.d_type;
    }
    std::atomic<int> held { 0 };
    std::atomic<bool> lastBegun { false };
    std::atomic<int> offCoreHolds { 0 };

private:
    static constexpr std::int64_t kOffCoreNs = 100'000;
    static std::int64_t threadCpuNs() noexcept
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    bool m_offCore;
    std::chrono::milliseconds m_hold;
    std::chrono::milliseconds m_lastHold;
};

// A take gives up on a listing held up past its patience and lists the
// folder itself, but not once the listings are seen waiting for the disk:
// there the worker waits where the count would, and is further on.
TEST(ListingAheadPatienceTest, WaitsOnOnlyForListingsWaitingForTheDisk)
{
    const struct {
        const char *name;
        bool offCore;
        bool taken;
    } cases[] = {
        { "WaitingForTheDisk", true, true },
        { "HeldOnACore", false, false },
    };
    constexpr int kEarlier = 12;
    TempTree folders;
    for (int k = 0; k < kEarlier; ++k)
        folders.file(std::string("d") + std::to_string(k) + "/d" + std::to_string(k));
    folders.file("last/last");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HeldSource source(c.offCore, std::chrono::milliseconds(2), std::chrono::milliseconds(300));
        ListingAhead ahead(1, 1, source, 1u << 17, std::chrono::milliseconds(1));
        for (int k = 0; k < kEarlier; ++k)
            ahead.Ask(folders.rootText() + "/d" + std::to_string(k), 0, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.held.load() < kEarlier && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ahead.Ask(folders.rootText() + "/last", 0, 0);
        while (!source.lastBegun.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(source.lastBegun.load()) << "the last folder was never listed";
        const std::optional<ListingAhead::Done> done = ahead.Take(folders.rootText() + "/last");
        if (!c.offCore && done.has_value() != c.taken && source.offCoreHolds.load() > 0)
            GTEST_SKIP() << "the machine took the listing thread off its core " << source.offCoreHolds.load()
                         << " times while it was to be held on one; a busy machine cannot show this case";
        ASSERT_EQ(done.has_value(), c.taken);
        if (done) {
            ASSERT_NE(done->read.listing, nullptr);
            EXPECT_NE(done->read.listing->Find("last"), FolderListing::npos);
        }
    }
}

} // namespace
} // namespace tessarin::test
