// The run's folder listings on Windows: when probes list a folder, and how
// long a listing answers.
#include "ListingClock.h"
#include "RunMemory.h"
#include "TempTree.h"
#include "Win32Services.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

using win32::ProbeMode;
using win32::Win32Services;

// A clock the test moves by hand.
class HandClock final : public ListingClock {
public:
    std::int64_t NowMilliseconds() override { return now; }
    std::int64_t now = 1'000'000;
};

class FolderListingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : { "a.dll", "b.dll", "c.dll" })
            tree.file(std::string("bin/") + name, "x");
    }
    std::string bin() const { return tree.rootText() + "\\bin"; }

    TempTree tree;
};

// A threshold of none lists the folder at the first probe into it, as it
// does on every system, and the probes after it are answered from that listing.
TEST_F(FolderListingsTest, AThresholdOfZeroListsAtTheFirstProbe)
{
    ListingPolicy policy = ListingPolicy::Eager();
    policy.probesBeforeListing = 0;
    Win32Services services(ProbeMode::FromListings, policy);
    const RunMemoryScope run(services.runMemory());
    EXPECT_EQ(services.search().FindFirstFile(bin() + "\\a.dll"), "a.dll");
    EXPECT_EQ(services.cache().counters().listings, 1u);
    EXPECT_EQ(services.search().FindFirstFile(bin() + "\\b.dll"), "b.dll");
    EXPECT_EQ(services.cache().counters().fromListing, 2u);
    EXPECT_EQ(services.cache().counters().statCalls, 0u);
}

struct AgeCase {
    const char *name;
    bool countFirst; // bin's count lists it; else the probe itself does
    ListingPolicy policy;
};

void PrintTo(const AgeCase &c, std::ostream *out)
{
    *out << c.name;
}

class ListingAgeTest : public FolderListingsTest, public testing::WithParamInterface<AgeCase> { };

// A file removed after its folder was listed: the listing goes on answering
// for the bound's length, and not a moment longer.
TEST_P(ListingAgeTest, ARemovedFileIsSeenMissingOnceTheListingIsOlderThanTheBound)
{
    const AgeCase &c = GetParam();
    HandClock clock;
    Win32Services services(ProbeMode::FromListings, c.policy, &clock);
    const RunMemoryScope run(services.runMemory());
    if (c.countFirst) {
        ASSERT_EQ(services.fileSystem().GetFolder(bin())->FilesCount(), 3);
    }
    const std::string probe = bin() + "\\a.dll";
    ASSERT_EQ(services.search().FindFirstFile(probe), "a.dll");
    std::filesystem::remove(tree.root() / "bin" / "a.dll");
    const std::uint64_t listings = services.cache().counters().listings;
    clock.now += ListingPolicy::kMaxListingAgeMs;
    services.search().FindFirstFile(probe);
    EXPECT_EQ(services.cache().counters().listings, listings) << "listed again within the bound";
    clock.now += 1;
    EXPECT_EQ(services.search().FindFirstFile(probe), "");
    EXPECT_EQ(services.cache().counters().expired, 1u);
}

INSTANTIATE_TEST_SUITE_P(FolderListings, ListingAgeTest,
    testing::Values(AgeCase { "CountedFolder", true, ListingPolicy::Measured() },
        AgeCase { "ProbedFolder", false, ListingPolicy::Eager() }),
    [](const testing::TestParamInfo<AgeCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
