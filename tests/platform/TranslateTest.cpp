// The one lookup of the tool's own texts: as written, or from the catalogue
// compiled from po/zh_CN.po (the windows, and the checker on Windows).
#include "Translate.h"

#include "FailureReason.h"

#include <gtest/gtest.h>

namespace tessarin::test {

namespace {

// Each test leaves the texts as written, as the other suites expect them.
class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override { UseTextLanguage(TextLanguage::English); }
};

FailureReason Reason(FailureReason::Kind kind, std::string message = {})
{
    FailureReason reason;
    reason.kind = kind;
    reason.message = std::move(message);
    return reason;
}

TEST_F(TranslateTest, WrittenTextsStayEnglishWithTheirPluralForms)
{
    UseTextLanguage(TextLanguage::English);
    EXPECT_EQ(Translate("missing"), "missing");
    EXPECT_EQ(TranslatePlural("{1} file", "{1} files", 1), "{1} file");
    EXPECT_EQ(TranslatePlural("{1} file", "{1} files", 2), "{1} files");
    EXPECT_EQ(TranslatePlural("{1} file", "{1} files", 0), "{1} files");
}

TEST_F(TranslateTest, TheCompiledCatalogueAnswersInChinese)
{
    UseTextLanguage(TextLanguage::Chinese);
    struct Case {
        FailureReason reason;
        const char *chinese;
    };
    FailureReason size = Reason(FailureReason::Kind::ContentDiffers);
    size.expected = 1;
    size.found = 0;
    FailureReason sizes = size;
    sizes.expected = 4096;
    const Case cases[] = {
        { Reason(FailureReason::Kind::Missing), "不存在" },
        { Reason(FailureReason::Kind::NotSearchable, "权限不够"), "无法搜索或列出文件夹，系统提示“权限不够”" },
        { Reason(FailureReason::Kind::PathTooLong), "路径过长" },
        // Chinese has one form for every number.
        { size, "大小不符：应为 1 字节，实为 0 字节" },
        { sizes, "大小不符：应为 4096 字节，实为 0 字节" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DescribeReason(c.reason), c.chinese) << KindWord(c.reason.kind);
    EXPECT_EQ(UnlistedNote({ "a.dll", "b.dll" }), "清单未列出：a.dll、b.dll");
    // A text the catalogue lacks stays as written.
    EXPECT_EQ(Translate("no such text in the catalogue"), "no such text in the catalogue");
}

TEST_F(TranslateTest, PlacesAreFilledInTheTranslationsOrder)
{
    EXPECT_EQ(FillText("{2} before {1}", { "one", "two" }), "two before one");
    EXPECT_EQ(FillText("{1}{1} {3} {", { "x" }), "xx {3} {");
}

} // namespace

} // namespace tessarin::test
