// A folder present only under another letter case: its own row names the
// folder found, and every row below it points at that folder.
#include "EngineHarness.h"
#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

std::string below(const std::string &written, const std::string &found)
{
    return "missing (the folder it would be in is missing; " + written
        + " is present only under another letter case: " + found + ")";
}

TEST(CaseTwinOnWay, FolderRowNamesItAndRowsBelowPointAtIt)
{
    TempTree tree;
    tree.file("Bin/demo.exe");
    tree.file("Bin/plugins/core.dll");
    TempTree manifests;
    const std::string manifest
        = manifests
              .file("m.xml",
                  joinLines({ "<FolerName name='BIN' count='1'>", "<fileName>demo.exe</fileName>",
                      "<fileName>*.exe</fileName>", "<FolerName name='plugins' count='1'>",
                      "<fileName>core.dll</fileName>", "</folerName>", "</folerName>",
                      "<FolerName name='none' count='0'>", "<fileName>a.dll</fileName>", "</folerName>",
                      "<fileName>bin\\plugins\\core.dll</fileName>" }))
              .string();
    EngineHarness harness;
    for (int run = 0; run < 2; ++run) {
        harness.engine.Run(tree.rootText(), manifest);
        // Only the reasons say more: the rows are those of missing folders.
        EXPECT_EQ(harness.rows(),
            (std::vector<ShownRow> { { "ERROR", R"(\BIN)" }, { "ERROR", R"(\BIN\demo.exe)" },
                { "ERROR", R"(\BIN\*.exe)" }, { "ERROR", R"(\BIN\plugins)" }, { "ERROR", R"(\BIN\plugins\core.dll)" },
                { "ERROR", R"(\none)" }, { "ERROR", R"(\none\a.dll)" }, { "ERROR", R"(\\bin\plugins\core.dll)" } }));
        EXPECT_EQ(harness.reasons(),
            (std::vector<std::string> { "case-differs Bin", below("BIN", "Bin"), below("BIN", "Bin"),
                below("BIN", "Bin"), below("BIN", "Bin"), "missing", "missing (the folder it would be in is missing)",
                below("bin", "Bin") }))
            << "run " << run;
    }
    // A rename between runs is seen by the next.
    std::filesystem::rename(tree.root() / "Bin", tree.root() / "bIN");
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.reasons().at(0), "case-differs bIN");
    EXPECT_EQ(harness.reasons().at(4), below("BIN", "bIN"));
}

} // namespace
} // namespace tessarin::test
