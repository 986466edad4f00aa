/*
 * Escapes a text one character at a time: those with a fixed replacement are finished inside the
 * switch, and the rest go on to be written as UTF-8 or replaced.
 */
#include "XmlText.h"

#include "CharText.h"
#include "LocaleEncoding.h"

namespace tessarin {

void AppendXmlText(std::string &out, std::string_view localeText, bool attribute)
{
    const CharText text(localeText);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i);
        switch (c) {
        case U'&':
            out += "&amp;";
            continue;
        case U'<':
            out += "&lt;";
            continue;
        case U'>':
            out += "&gt;";
            continue;
        case U'"':
            out += attribute ? "&quot;" : "\"";
            continue;
        case U'\t':
            out += attribute ? "&#9;" : "\t";
            continue;
        case U'\n':
            out += attribute ? "&#10;" : "\n";
            continue;
        // A parser reads a raw carriage return as a line feed, in attributes and content alike.
        case U'\r':
            out += "&#13;";
            continue;
        default:
            break;
        }
        // Tab, line feed and carriage return were dealt with above, so the test for c < 0x20 meets
        // only forbidden controls.
        const bool undecoded = CharText::IsUndecoded(c);
        if (undecoded || c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            AppendUtf8(out, kReplacementCharacter);
        else
            AppendUtf8(out, c);
    }
}

} // namespace tessarin
