// Texts in the ANSI code page 936 (GBK), as Windows reads manifests and paths:
// double-byte characters count as one, whatever their second byte.
#include "CharText.h"
#include "FolderEntries.h"
#include "LocaleEncoding.h"
#include "NativePath.h"
#include "WideText.h"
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

// A character the code page has no bytes for comes out as its code point,
// never as "?" (a wildcard, and the same for every such name) nor as a
// look-alike the code page has; the rest is converted as ever.
TEST_F(AnsiText, UnspellableCharactersBecomeTheirCodePoints)
{
    EXPECT_EQ(win32::WideToAnsi(L"中文.dll"), "\xD6\xD0\xCE\xC4.dll");
    EXPECT_EQ(win32::WideToAnsi(L"中\u2603.txt"), "\xD6\xD0<U+2603>.txt");
    EXPECT_EQ(win32::WideToAnsi(L"\U0001F600"), "<U+1F600>");
    EXPECT_EQ(win32::WideToAnsi(L"\u0100"), "<U+0100>"); // no best fit to "A"
    const std::wstring lone = std::wstring(L"a") + wchar_t(0xDC00) + L"b" + wchar_t(0xD83D);
    EXPECT_EQ(win32::WideToAnsi(lone), "a<U+DC00>b<U+D83D>");
}

// A console shows the characters again: only the forms WideToAnsi makes, so
// a code point the code page spells, a lone surrogate or a malformed form
// stays as written; an unfinished form at a block's end waits for the next.
TEST_F(AnsiText, ConsoleShowsTheCharactersAgain)
{
    EXPECT_EQ(win32::ShowUnspellable(L"中<U+2603>文<U+1F600>.txt"), L"中\u2603文\U0001F600.txt");
    EXPECT_EQ(win32::ShowUnspellable(L"<U+4E2D><U+0041><U+D800><U+26><U+2603<U+110000>"),
        L"<U+4E2D><U+0041><U+D800><U+26><U+2603<U+110000>");
    EXPECT_EQ(win32::ShowUnspellable(L"<<U+2603>>"), L"<\u2603>");
    EXPECT_EQ(win32::CompleteEscapes("ab<U+26"), 2u);
    EXPECT_EQ(win32::CompleteEscapes("ab<"), 2u);
    EXPECT_EQ(win32::CompleteEscapes("ab<U+2603>"), 10u);
    EXPECT_EQ(win32::CompleteEscapes("a<b"), 3u);
    EXPECT_EQ(win32::CompleteEscapes("<U+2603 and more than an escape"), 31u);
}

// The generator's paths: "\" throughout, and a folder whose last character
// ends in a "\" byte (乗: 81 5C) still gets its separator.
TEST_F(AnsiText, EntryPathsJoinWithBackslash)
{
    EXPECT_EQ(NativeFolderPath("C:/Program Files/demo"), "C:\\Program Files\\demo");
    EXPECT_EQ(NativeEntryPath("C:\\demo", ".config"), "C:\\demo\\.config");
    EXPECT_EQ(NativeEntryPath("C:\\", "a"), "C:\\a");
    EXPECT_EQ(NativeEntryPath("C:", "a"), "C:a");
    EXPECT_EQ(NativeEntryPath("C:\\\x81\x5C", "a"), "C:\\\x81\x5C\\a");
    EXPECT_EQ(NativeEntryPath("C:\\\x81\x5C\\", "a"), "C:\\\x81\x5C\\a");
}

} // namespace
} // namespace tessarin::test
