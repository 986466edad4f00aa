// Trees nested deeper than one system call can name are checked like any other.
#include "EngineHarness.h"
#include "TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

const std::string S = "(文件个数)";

std::string withBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// More than twice the longest path the kernel takes in one call, so that
// the walk has to cut it more than once.
TEST(DeepTree, FilesAndCountsPastTheLengthOfOnePath)
{
    TempTree tree;
    const std::string chain = tree.deepFolders("deep", std::string(120, 'd'), 9000);
    tree.fileAt(chain + "/a.txt");
    tree.fileAt(chain + "/b.txt");
    tree.deepFolders(chain, "sub", chain.size() + 4);
    const std::string folder = withBackslashes(chain);
    TempTree manifests;
    const std::string manifest = manifests
                                     .file("Test.xml",
                                         joinLines({ "<?xml version='1.0'?>",
                                             "<FolerName name='" + folder + "' count='2'>",
                                             "<fileName>a.txt</fileName>", "<fileName>?.txt</fileName>",
                                             "<fileName>sub</fileName>", "<fileName>missing.txt</fileName>",
                                             "<FolerName name='sub' count='0'>", "</folerName>",
                                             "<FolerName name='none' count='0'>", "</folerName>", "</folerName>" }))
                                     .string();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), manifest);
    EXPECT_EQ(harness.rows(),
        (std::vector<ShownRow> {
            { "OK", "\\" + folder + S },
            { "OK", "\\" + folder + "\\a.txt" },
            { "OK", "\\" + folder + "\\?.txt" },
            { "ERROR", "\\" + folder + "\\sub" },
            { "ERROR", "\\" + folder + "\\missing.txt" },
            { "OK", "\\" + folder + "\\sub" + S },
            { "ERROR", "\\" + folder + "\\none" },
        }));
}

} // namespace
} // namespace tessarin::test
