// Folders the platform refuses to list or to search, met for real. Nothing
// that could not be reached is reported present, and every probe backend
// answers alike.
#include "EngineHarness.h"
#include "PlatformError.h"
#include "PosixServices.h"
#include "RefusedTree.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

const char *nameOf(Backend backend)
{
    switch (backend) {
    case Backend::OneProbe:
        return "one-probe";
    case Backend::Listings:
        return "listings";
    case Backend::UntypedListings:
        return "untyped-listings";
    case Backend::ReadAhead:
        return "read-ahead";
    }
    return "?";
}

TEST(RefusedFolders, NothingUnreachablePassesWhateverTheBackend)
{
    const RefusedTree refused;
    if (!refused.bound())
        GTEST_SKIP() << RefusedTree::SkipReason();
    TempTree manifests;
    const std::string manifest = manifests
                                     .file("Test.xml",
                                         joinLines({
                                             "<?xml version='1.0'?>",
                                             "<FolerName name='listed' count='3'>",
                                             "<fileName>a.txt</fileName>",
                                             "<fileName>b*.txt</fileName>",
                                             "<fileName>link.txt</fileName>",
                                             "<fileName>missing.txt</fileName>",
                                             "</folerName>",
                                             "<FolerName name='searched' count='1'>",
                                             "<fileName>a.txt</fileName>",
                                             "<fileName>a*.txt</fileName>",
                                             "<fileName>missing.txt</fileName>",
                                             "</folerName>",
                                             "<FolerName name='neither' count='1'>",
                                             "<fileName>a.txt</fileName>",
                                             "<fileName>a*</fileName>",
                                             "</folerName>",
                                             "<FolerName name='linked' count='2'>",
                                             "<fileName>a.txt</fileName>",
                                             "<fileName>into-neither</fileName>",
                                             "<fileName>*</fileName>",
                                             "</folerName>",
                                             "<FolerName name='open' count='1'>",
                                             "<fileName>a.txt</fileName>",
                                             "<fileName>a*</fileName>",
                                             "</folerName>",
                                             "<FolerName name='empty-listed' count='0'>",
                                             "</folerName>",
                                         }))
                                     .string();
    // Listed but not searchable: names can be read, yet none can be looked
    // up, so neither a name nor a pattern nor the count is confirmed. Searched
    // but not listed: a name can be looked up; a pattern or a count needs the
    // listing. A link whose target lies in a refused folder has no type to count.
    const std::vector<ShownRow> expected = {
        { "ERROR", "\\listed" + S },
        { "ERROR", "\\listed\\a.txt" },
        { "ERROR", "\\listed\\b*.txt" },
        { "ERROR", "\\listed\\link.txt" },
        { "ERROR", "\\listed\\missing.txt" },
        { "ERROR", "\\searched" + S },
        { "OK", "\\searched\\a.txt" },
        { "ERROR", "\\searched\\a*.txt" },
        { "ERROR", "\\searched\\missing.txt" },
        { "ERROR", "\\neither" + S },
        { "ERROR", "\\neither\\a.txt" },
        { "ERROR", "\\neither\\a*" },
        { "ERROR", "\\linked" + S },
        { "OK", "\\linked\\a.txt" },
        { "ERROR", "\\linked\\into-neither" },
        { "OK", "\\linked\\*" },
        { "OK", "\\open" + S },
        { "OK", "\\open\\a.txt" },
        { "OK", "\\open\\a*" },
        { "OK", "\\empty-listed" + S },
    };
    // Each refusal says so in the system's words; a name that a search could
    // look up and did not find is missing.
    const std::string refusal = "not-searchable (Permission denied)";
    const std::vector<std::string> reasons = {
        refusal, refusal, refusal, refusal, refusal, // listed
        refusal, "", refusal, "missing", // searched
        refusal, refusal, refusal, // neither
        refusal, "", refusal, "", // linked
        "", "", "", "", // open, empty-listed
    };
    for (const Backend backend :
        { Backend::OneProbe, Backend::Listings, Backend::UntypedListings, Backend::ReadAhead }) {
        EngineHarness harness(backend);
        harness.engine.Run(refused.rootText(), manifest);
        EXPECT_EQ(harness.rows(), expected) << nameOf(backend);
        EXPECT_EQ(harness.reasons(), reasons) << nameOf(backend);
    }
}

// No count lists these folders, and each is probed often enough in a row to
// be sized, held open and listed where it can be: every answer still as one
// probe of the whole path gives it, refusals included.
TEST(RefusedFolders, ManyProbesInARowAnswerAsOneProbeEach)
{
    const RefusedTree refused;
    if (!refused.bound())
        GTEST_SKIP() << RefusedTree::SkipReason();
    std::vector<std::string> lines = { "<?xml version='1.0'?>" };
    std::vector<std::string> probes; // the file lines' paths
    for (const char *folder : { "listed", "searched", "neither", "linked", "open", "empty-listed" }) {
        lines.push_back(std::string("<FolerName name=\"") + folder + "\">");
        for (int i = 0; i < 100; ++i) {
            const char *names[] = { "a.txt", "missing.txt", "link.txt", "into-neither", "b.txt" };
            lines.push_back(std::string("<fileName>") + names[i % 5] + "</fileName>");
            probes.push_back(refused.rootText() + "\\" + folder + "\\" + names[i % 5]);
        }
        lines.push_back("</folerName>");
    }

    // The search itself, errors by their number: a row's reason, told by a
    // second look at the path, could hide a wrong answer.
    const auto answerOf = [](DirectorySearch &search, const std::string &path) {
        try {
            return "found:" + search.FindFirstFile(path);
        } catch (const PlatformError &error) {
            return "error:" + std::to_string(error.errorNumber());
        }
    };
    posix::PosixServices live(posix::ProbeMode::OneProbe);
    const struct {
        const char *name;
        ListingCache::Policy policy;
    } policies[] = {
        { "measured", ListingCache::Policy::Measured() },
        { "held-open", { 1, 1, 1u << 17, 4096 } }, // never listed: probed from the folder held open
    };
    for (const auto &p : policies) {
        posix::PosixServices cached(posix::ProbeMode::FromListings, p.policy);
        const RunMemoryScope run(cached.runMemory());
        for (const std::string &path : probes)
            EXPECT_EQ(answerOf(cached.search(), path), answerOf(live.search(), path)) << p.name << " " << path;
    }

    TempTree manifests;
    const std::string manifest = manifests.file("Test.xml", joinLines(lines)).string();
    EngineHarness oneProbe(Backend::OneProbe);
    oneProbe.engine.Run(refused.rootText(), manifest);
    ASSERT_GE(oneProbe.rows().size(), probes.size());
    for (const Backend backend : { Backend::Listings, Backend::UntypedListings, Backend::ReadAhead }) {
        EngineHarness harness(backend);
        harness.engine.Run(refused.rootText(), manifest);
        EXPECT_EQ(harness.rows(), oneProbe.rows()) << nameOf(backend);
        EXPECT_EQ(harness.reasons(), oneProbe.reasons()) << nameOf(backend);
    }
}

} // namespace
} // namespace tessarin::test
