// Text colours that read whatever the theme: the status cells' text, the red
// summary's background, and what a high-contrast mode asks for.
#include "ReadableColours.h"

#include <gtest/gtest.h>

namespace tessarin::forms {
namespace {

constexpr std::uint32_t grey(std::uint32_t level)
{
    return level | level << 8 | level << 16;
}

TEST(ReadableColoursTest, ContrastRatioRunsFromOneToTwentyOne)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kRed, kRed), 1.0);
    EXPECT_NEAR(ContrastRatio(kRed, kWhite), 4.0, 0.01);
    EXPECT_NEAR(ContrastRatio(kRed, kBlack), 5.25, 0.01);
    // Blue weighs least, green most.
    EXPECT_GT(ContrastRatio(0x00FF0000u, kWhite), ContrastRatio(0x0000FF00u, kWhite));
}

struct BackCase {
    const char *name;
    std::uint32_t back;
    std::uint32_t text; // TextColourOn
    std::uint32_t summaryBack; // BackgroundFor the red
};

void PrintTo(const BackCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReadableOnTest : public ::testing::TestWithParam<BackCase> { };

TEST_P(ReadableOnTest, TextOnACellAndRedOnAFrame)
{
    const BackCase &c = GetParam();
    EXPECT_EQ(TextColourOn(c.back), c.text);
    EXPECT_GE(ContrastRatio(TextColourOn(c.back), c.back), 4.5);
    const std::uint32_t back = BackgroundFor(kRed, c.back);
    EXPECT_EQ(back, c.summaryBack);
    EXPECT_GE(ContrastRatio(kRed, back), kLeastContrast);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, ReadableOnTest,
    ::testing::Values(
        // The two status cells: black on both, as on a light theme.
        BackCase { "OkCell", kWhite, kBlack, kWhite }, BackCase { "ErrorCell", kRed, kBlack, kBlack },
        // The usual light faces keep their look.
        BackCase { "LightFace", grey(240), kBlack, grey(240) },
        // Dark faces: a very dark one keeps it; a dark grey gets black behind the red.
        BackCase { "NearBlackFace", 0x00202022u, kWhite, 0x00202022u },
        BackCase { "DarkGreyFace", grey(60), kWhite, kBlack },
        // Faces the red barely stands out on get white where they are lighter than it.
        BackCase { "ClassicFace", 0x00C8D0D4u, kBlack, kWhite }, BackCase { "MidGrey", grey(128), kBlack, kWhite },
        BackCase { "Navy", 0x00800000u, kWhite, 0x00800000u }),
    [](const ::testing::TestParamInfo<BackCase> &info) { return std::string(info.param.name); });

TEST(ReadableColoursTest, CellsAndSummaryUnderEachMode)
{
    const TextColours dark { kWhite, grey(30) };
    // A cell of its own colour gets a text colour for it; one without keeps the theme's.
    EXPECT_EQ(CellColours(kWhite, dark, false), (TextColours { kBlack, kWhite }));
    EXPECT_EQ(CellColours(kRed, dark, false), (TextColours { kBlack, kRed }));
    EXPECT_EQ(CellColours(kDefaultColour, dark, false), dark);
    EXPECT_EQ(SummaryColours(false, dark, false), dark);
    EXPECT_EQ(SummaryColours(true, dark, false), (TextColours { kRed, grey(30) }));
    EXPECT_EQ(SummaryColours(true, TextColours { kWhite, grey(60) }, false), (TextColours { kRed, kBlack }));
    // High contrast: the user's pair, everywhere.
    const TextColours contrast { 0x0000FFFFu, kBlack };
    EXPECT_EQ(CellColours(kWhite, contrast, true), contrast);
    EXPECT_EQ(CellColours(kRed, contrast, true), contrast);
    EXPECT_EQ(SummaryColours(true, contrast, true), contrast);
}

} // namespace
} // namespace tessarin::forms
