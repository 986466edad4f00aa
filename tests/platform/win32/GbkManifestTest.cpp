// A manifest in code page 936 (GBK) with Chinese names, read in that code
// page as Windows in Simplified Chinese reads it: rows, positions and the
// summary are GBK text, and a character's second byte is never a separator.
#include "EngineHarness.h"
#include "LocaleEncoding.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

class GbkManifestTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetACP() != 936)
            GTEST_SKIP() << "ANSI code page " << GetACP() << ", not 936: run with LANG=zh_CN.UTF-8 under Wine";
        tree.file("中文/说明.txt");
        tree.file("中文/插件/核心.dll");
        // 乗 is 81 5C in GBK: its second byte is the "\" byte.
        tree.file("乗/乗.txt");
    }

    // The rows as UTF-8, to compare with the texts written here.
    static std::vector<ShownRow> inUtf8(const std::vector<ShownRow> &rows)
    {
        std::vector<ShownRow> converted;
        for (const ShownRow &row : rows)
            converted.push_back({ row.status, LocaleToUtf8(row.text) });
        return converted;
    }

    TempTree tree;
    TempTree manifests;
};

TEST_P(GbkManifestTest, ChineseNamesAndPositions)
{
    const std::string manifest = manifests.rootText() + "\\" + Utf8ToLocale("清单.xml");
    const std::string gbk = Utf8ToLocale(joinLines({
        "<?xml version='1.0' encoding='gb2312'?>",
        "<FolerName name='中文' count='1'>",
        "<fileName>说明.txt</fileName>",
        "<FolerName name='插件' count='1'>",
        "<fileName>核心.dll</fileName>",
        "</folerName>",
        "<fileName>缺少.txt</fileName>",
        "</folerName>",
        "<FolerName name='乗' count='1'>",
        "<fileName>乗.txt</fileName>",
        "</folerName>",
        // 21 bytes but 19 characters: too short for a file line.
        "<fileName>中文</file>",
    }));
    ASSERT_NE(gbk.find('\x5C'), std::string::npos) << "the manifest is in GBK";
    manifests.file("清单.xml", gbk);
    EngineHarness harness(GetParam());
    const std::string root = tree.rootText();
    const RunSummary summary = harness.engine.Run(root, manifest);
    EXPECT_EQ(inUtf8(harness.rows()),
        (std::vector<ShownRow> {
            { "OK", "\\中文(文件个数)" },
            { "OK", "\\中文\\说明.txt" },
            { "OK", "\\中文\\插件(文件个数)" },
            { "OK", "\\中文\\插件\\核心.dll" },
            { "ERROR", "\\中文\\缺少.txt" },
            { "OK", "\\乗(文件个数)" },
            { "OK", "\\乗\\乗.txt" },
            { "ERROR", LocaleToUtf8(manifest) + "(第12行格式错误)" },
        }));
    EXPECT_EQ(LocaleToUtf8(summary.text), "共检查文件数为：8\r其中共有2处错误，请仔细检查。");
}

INSTANTIATE_TEST_SUITE_P(Backends, GbkManifestTest, testing::Values(Backend::OneProbe, Backend::Listings),
    [](const testing::TestParamInfo<Backend> &info) {
        return info.param == Backend::OneProbe ? "OneProbe" : "Listings";
    });

} // namespace
} // namespace tessarin::test
