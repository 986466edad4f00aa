// A console takes characters, not bytes: a block of output that ends inside
// a character keeps that character's start for the next block, or the
// console would show two wrong characters for one right one.
#include "ConsoleOutput.h"

#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

struct SplitCase {
    const char *name;
    std::string bytes;
    UINT codePage;
    std::size_t complete;
};

void PrintTo(const SplitCase &c, std::ostream *out)
{
    *out << c.name;
}

class ConsoleText : public testing::TestWithParam<SplitCase> { };

TEST_P(ConsoleText, BlocksEndOnCharacterBoundaries)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(win32::CompleteCharacters(c.bytes, c.codePage), c.complete);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsoleText,
    testing::Values(
        // 中 is D6 D0 in code page 936; 乗 is 81 5C, its second byte a "\".
        SplitCase { "GbkWhole", "a\xD6\xD0", 936, 3 }, SplitCase { "GbkLeadByteLast", "a\xD6\xD0\xD6", 936, 3 },
        // A trail byte that looks like a lead byte is still a trail byte.
        SplitCase { "GbkTrailLikeALead", "\xD6\xD6\xD6\xD6", 936, 4 },
        SplitCase { "GbkBackslashTrail", "\x81\x5C", 936, 2 }, SplitCase { "GbkAscii", "plain text\n", 936, 11 },
        SplitCase { "SingleByteCodePage", "caf\xE9\xE9", 1252, 5 },
        // 中 is E4 B8 AD in UTF-8, U+1F600 F0 9F 98 80.
        SplitCase { "Utf8Whole", "a\xE4\xB8\xAD", CP_UTF8, 4 }, SplitCase { "Utf8OneOfThree", "a\xE4", CP_UTF8, 1 },
        SplitCase { "Utf8TwoOfThree", "a\xE4\xB8", CP_UTF8, 1 },
        SplitCase { "Utf8ThreeOfFour", "\xF0\x9F\x98", CP_UTF8, 0 },
        SplitCase { "Utf8FourOfFour", "\xF0\x9F\x98\x80", CP_UTF8, 4 }, SplitCase { "Empty", "", CP_UTF8, 0 }),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace tessarin::test
