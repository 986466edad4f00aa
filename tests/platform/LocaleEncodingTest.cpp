// Locale text to UTF-8 for the formats that must be UTF-8.
#include "LocaleEncoding.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

TEST(LocaleToUtf8, ValidTextUnchangedUndecodableBytesReplaced)
{
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "", "" }, { "plain \\bin\\a.txt", "plain \\bin\\a.txt" },
        { "中文(文件个数)\U0001F600", "中文(文件个数)\U0001F600" },
        { "a\xff"
          "b",
            "a" + r + "b" },
        { "\xe4\xb8", r + r }, // a cut sequence: each byte on its own
        { "\xed\xa0\x80", r + r + r }, // an encoded surrogate
        { "\xc0\xaf", r + r }, // an overlong "/"
        { "\x01\x1f\x7f", "\x01\x1f\x7f" }, // control characters are characters
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(LocaleToUtf8(in), out) << testing::PrintToString(in);
}

TEST(AppendUtf8, OutsideUnicodeBecomesReplacement)
{
    std::string out;
    AppendUtf8(out, 0x10FFFF);
    AppendUtf8(out, 0x110000);
    AppendUtf8(out, 0xD800);
    EXPECT_EQ(out, "\xF4\x8F\xBF\xBF\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
} // namespace tessarin::test
