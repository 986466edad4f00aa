// Folders the platform refuses to list or to search, met for real. Nothing
// that could not be reached is reported present, and every probe backend
// answers alike.
#include "EngineHarness.h"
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
    for (const Backend backend : { Backend::OneProbe, Backend::Listings, Backend::UntypedListings, Backend::ReadAhead }) {
        EngineHarness harness(backend);
        harness.engine.Run(refused.rootText(), manifest);
        EXPECT_EQ(harness.rows(), expected) << nameOf(backend);
        EXPECT_EQ(harness.reasons(), reasons) << nameOf(backend);
    }
}

} // namespace
} // namespace tessarin::test
