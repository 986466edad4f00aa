// A manifest another program holds open, as an installer may while it works:
// the reader shares the file with every writer and deleter and reads it.
#include "EngineHarness.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

struct Holder {
    const char *name;
    DWORD access;
    DWORD share;
};

void PrintTo(const Holder &h, std::ostream *out)
{
    *out << h.name;
}

class SharedManifestTest : public testing::TestWithParam<Holder> { };

TEST_P(SharedManifestTest, ReadWhileHeld)
{
    const Holder &holder = GetParam();
    TempTree tree;
    tree.file("a.txt");
    const std::filesystem::path manifest = tree.file("m.xml", "<fileName>a.txt</fileName>\r\n");
    const HANDLE held = CreateFileW(
        manifest.c_str(), holder.access, holder.share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
    EngineHarness harness;
    harness.engine.Run(tree.rootText(), tree.rootText() + "\\m.xml");
    CloseHandle(held);
    EXPECT_EQ(harness.rows(), (std::vector<ShownRow> { { "OK", R"(\\a.txt)" } }));
}

INSTANTIATE_TEST_SUITE_P(Holders, SharedManifestTest,
    testing::Values(Holder { "Writer", GENERIC_WRITE, FILE_SHARE_READ },
        Holder { "ReaderAndWriter", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE },
        Holder { "Deleter", GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE }),
    [](const testing::TestParamInfo<Holder> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
