#pragma once

#include "FormDescription.h"

#include <cstdint>

namespace tessarin::forms {

// Colours for text that stays readable whatever the desktop's theme, where a
// window sets a colour of its own (a status cell's background, the summary's
// red) beside those the theme gives. Colours are 0x00BBGGRR.

inline constexpr std::uint32_t kRed = 0x000000FFu; // the summary's when errors were found

// The contrast ratio of two colours by their relative luminance, as the web's
// accessibility guidelines define it: 1 (the same) to 21 (black on white).
double ContrastRatio(std::uint32_t a, std::uint32_t b);

// The text colour for a cell whose background the window sets, so that a dark
// theme's light text never lands on the white of an "OK" cell: black or
// white, whichever contrasts more (black on both the white and the red cell).
std::uint32_t TextColourOn(std::uint32_t back);

// Text of a fixed colour (the summary's red) reads on the window's own
// background when it contrasts at least this much: the least the guidelines
// ask of large text and of controls, met by red on the light faces of the
// usual themes.
inline constexpr double kLeastContrast = 3.0;

// The background to show text of a fixed colour on: the window's own where
// the text reads on it, else white on a background lighter than the text and
// black on a darker one, so the text keeps the theme's light or dark look.
std::uint32_t BackgroundFor(std::uint32_t text, std::uint32_t windowBack);

// A text colour and the background it is shown on.
struct TextColours {
    std::uint32_t text;
    std::uint32_t back;
    bool operator==(const TextColours &) const = default;
};

// A result cell's colours: its own background (cellBack, or kDefaultColour
// for none) with a text colour that reads on it, or the theme's pair of
// window text on window for a cell with none. Under a high-contrast mode
// every cell takes the theme's pair: programs are to map all their colours to
// the one pair the user chose, and the status word still tells OK from ERROR.
TextColours CellColours(std::uint32_t cellBack, TextColours theme, bool highContrast);

// The summary's colours on its frame, whose theme pair is given: the theme's
// text, or red when errors were found, on a background the red reads on.
// Under a high-contrast mode the theme's pair, as for the cells.
TextColours SummaryColours(bool red, TextColours theme, bool highContrast);

} // namespace tessarin::forms
