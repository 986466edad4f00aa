// Texts in the ANSI code page 936 (GBK), as Windows reads manifests and paths:
// double-byte characters count as one, whatever their second byte.
#include "CharText.h"
#include "LocaleEncoding.h"
#include "NativePath.h"
#include "WildcardPattern.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tessarin::test {
namespace {

class AnsiText : public testing::Test {
protected:
    void SetUp() override
    {
        if (GetACP() != 936)
            GTEST_SKIP() << "ANSI code page " << GetACP() << ", not 936: run with LANG=zh_CN.UTF-8 under Wine";
    }
};

TEST_F(AnsiText, DoubleByteCharactersIndexAsOne)
{
    // a, 中 (D6 D0), 乗 with "\" as its second byte (81 5C), a lead byte
    // before a byte that cannot follow it, a space, and a lead byte cut off.
    const std::string bytes = "a\xD6\xD0\x81\x5C\x81\x20\x81";
    const CharText text(bytes);
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(text.at(1), U'中');
    EXPECT_EQ(text.at(2), U'乗');
    EXPECT_EQ(text.at(3), CharText::kUndecodedBase + 0x81);
    EXPECT_EQ(text.at(4), U' ');
    EXPECT_EQ(text.at(5), CharText::kUndecodedBase + 0x81);
    EXPECT_EQ(text.slice(1, 2), "\xD6\xD0\x81\x5C");
    EXPECT_EQ(text.find(U'\\'), CharText::npos);
}

TEST_F(AnsiText, SeparatorsAreCharactersNotTrailBytes)
{
    EXPECT_EQ(ToNativePath("\x81\x5C\\a"), "\x81\x5C/a");
    // 乗 ends in the byte of "\": a path below the root keeps it whole.
    std::string relative;
    AssignRelativeNativePath(relative, "\\\x81\x5C/./a\\");
    EXPECT_EQ(relative, "\x81\x5C\\a");
    EXPECT_TRUE(WildcardMatch("?.dll", "\xD6\xD0.dll"));
    EXPECT_FALSE(WildcardMatch("??.dll", "\xD6\xD0.dll"));
    EXPECT_TRUE(WildcardMatch("\x81\x5C*", "\x81\x5Cx"));
}

TEST_F(AnsiText, ConvertsToAndFromUtf8)
{
    EXPECT_FALSE(LocaleIsUtf8());
    EXPECT_EQ(Utf8ToLocale("中文(文件个数)"), "\xD6\xD0\xCE\xC4(\xCE\xC4\xBC\xFE\xB8\xF6\xCA\xFD)");
    // A text the code page cannot spell is left in UTF-8 as a whole.
    EXPECT_EQ(Utf8ToLocale("中\U0001F600"), "中\U0001F600");
    EXPECT_EQ(LocaleToUtf8("\xD6\xD0\xCE\xC4"), "中文");
    EXPECT_EQ(LocaleToUtf8("a\x81\x20"), "a\xEF\xBF\xBD ");
}

} // namespace
} // namespace tessarin::test
