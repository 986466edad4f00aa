#include "TerminalText.h"

#include "CharText.h"
#include "CharacterColumns.h"

#include <cstdint>
#include <cstdio>

namespace tessarin {

namespace {

constexpr std::string_view kEllipsis = "...";

struct Piece {
    std::string_view bytes; // the character as it stands, or empty for an escape
    std::string escape;
    std::size_t width = 0;
};

Piece pieceOf(const CharText &text, std::size_t i)
{
    const char32_t c = text.at(i);
    const bool undecoded = CharText::IsUndecoded(c);
    const bool control = !undecoded && IsControlCharacter(c);
    Piece piece;
    if (undecoded || control) {
        char escape[16];
        if (undecoded)
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c - CharText::kUndecodedBase));
        else if (c <= 0xFF)
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
        else
            std::snprintf(escape, sizeof escape, "\\u+%04X", static_cast<unsigned>(c));
        piece.escape = escape;
        piece.width = piece.escape.size();
    } else {
        piece.bytes = text.slice(i, 1);
        const int w = CharacterColumns(c);
        piece.width = w < 0 ? 1 : static_cast<std::size_t>(w);
    }
    return piece;
}

} // namespace

std::string TerminalText(std::string_view localeText, std::size_t maxColumns)
{
    // Only a prefix can be shown: every character takes a column or more
    // (rare zero-width ones aside) and at most four bytes, so a text of any
    // length costs memory in proportion to the columns, not to the text.
    const std::size_t prefixBytes = maxColumns < SIZE_MAX / 8 ? 4 * maxColumns + 16 : SIZE_MAX;
    const bool longer = localeText.size() > prefixBytes;
    const CharText text(localeText.substr(0, prefixBytes));
    const std::size_t budget = maxColumns > kEllipsis.size() ? maxColumns - kEllipsis.size() : 0;
    std::string shown;
    std::size_t columns = 0;
    std::size_t cutBytes = 0; // the part of shown that fits with the ellipsis after it
    std::size_t cutColumns = 0;
    bool cut = longer;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Piece piece = pieceOf(text, i);
        if (columns + piece.width > maxColumns) {
            cut = true;
            break;
        }
        shown.append(piece.escape.empty() ? piece.bytes : std::string_view(piece.escape));
        columns += piece.width;
        if (columns <= budget) {
            cutBytes = shown.size();
            cutColumns = columns;
        }
    }
    if (!cut)
        return shown;
    shown.resize(cutBytes);
    if (cutColumns + kEllipsis.size() <= maxColumns)
        shown.append(kEllipsis);
    return shown;
}

} // namespace tessarin
