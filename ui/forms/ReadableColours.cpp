/*
 * Picks text and background pairs by comparing relative luminance. CellColours fits the text to a
 * given background, while SummaryColours fits the background to a fixed red.
 */
#include "ReadableColours.h"

#include <cmath>

namespace tessarin::forms {

namespace {

double channel(std::uint32_t value)
{
    const double c = double(value & 0xFFu) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t colour)
{
    // Red sits in the lowest byte.
    return 0.2126 * channel(colour) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour >> 16);
}

} // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so argument order doesn't matter; black and white give 1.05
    // / 0.05 = 21.
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

std::uint32_t TextColourOn(std::uint32_t back)
{
    return ContrastRatio(kBlack, back) >= ContrastRatio(kWhite, back) ? kBlack : kWhite;
}

std::uint32_t BackgroundFor(std::uint32_t text, std::uint32_t windowBack)
{
    if (ContrastRatio(text, windowBack) >= kLeastContrast)
        return windowBack;
    // Red's luminance is 0.2126, so it reaches about 4.0 on white and 5.25 on black, both above
    // kLeastContrast.
    return luminance(windowBack) > luminance(text) ? kWhite : kBlack;
}

TextColours CellColours(std::uint32_t cellBack, TextColours theme, bool highContrast)
{
    // kDefaultColour must stop here: channel masks its high byte away, so it would count as white.
    if (highContrast || cellBack == kDefaultColour)
        return theme;
    return { TextColourOn(cellBack), cellBack };
}

TextColours SummaryColours(bool red, TextColours theme, bool highContrast)
{
    if (highContrast || !red)
        return theme;
    return { kRed, BackgroundFor(kRed, theme.back) };
}

} // namespace tessarin::forms
