#include "TerminalText.h"

#include "CharText.h"

#include <cstdio>
#include <wchar.h> // NOLINT(modernize-deprecated-headers): wcwidth is POSIX, declared here and not by <cwchar>
#include <cwctype>
#include <vector>

namespace tessarin {

namespace {

constexpr std::string_view kEllipsis = "...";

struct Piece
{
    std::string_view bytes; // the character as it stands, or empty for an escape
    std::string escape;
    std::size_t width = 0;
};

Piece pieceOf(const CharText &text, std::size_t i)
{
    const char32_t c = text.at(i);
    const bool undecoded = c >= CharText::kUndecodedBase && c <= CharText::kUndecodedBase + 0xFF;
    const bool control = !undecoded && (c < 0x20 || (c >= 0x7F && c <= 0x9F) || std::iswcntrl(static_cast<wint_t>(c)));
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
        const int w = ::wcwidth(static_cast<wchar_t>(c));
        piece.width = w < 0 ? 1 : static_cast<std::size_t>(w);
    }
    return piece;
}

} // namespace

std::string TerminalText(std::string_view localeText, std::size_t maxColumns)
{
    const CharText text(localeText);
    std::vector<Piece> pieces;
    pieces.reserve(text.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        pieces.push_back(pieceOf(text, i));
        total += pieces.back().width;
    }
    const bool cut = total > maxColumns;
    const std::size_t budget = !cut ? total : maxColumns > kEllipsis.size() ? maxColumns - kEllipsis.size() : 0;
    std::string shown;
    shown.reserve(localeText.size() + kEllipsis.size());
    std::size_t columns = 0;
    for (const Piece &piece : pieces) {
        if (columns + piece.width > budget)
            break;
        shown.append(piece.escape.empty() ? piece.bytes : std::string_view(piece.escape));
        columns += piece.width;
    }
    if (cut && columns + kEllipsis.size() <= maxColumns)
        shown.append(kEllipsis);
    return shown;
}

} // namespace tessarin
