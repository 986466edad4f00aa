#pragma once

#include <string>
#include <string_view>

namespace tessarin::win32 {

// The engine's texts are in the ANSI code page; the system's wide-character
// interface takes UTF-16. A byte sequence that does not decode becomes U+FFFD
// on the way in. On the way out a character the code page cannot spell (or a
// lone surrogate) becomes "<U+2603>", its code point in hex: unlike the code
// page's "?" it tells the file apart, and no file name can hold "<" or ">",
// so it never names another file.
std::wstring AnsiToWide(std::string_view ansi);
std::string WideToAnsi(std::wstring_view wide);
// Where the text is shown as characters (a console): each "<U+...>" that
// WideToAnsi makes for a character the code page cannot spell becomes that
// character again. Lone surrogates, and a code point the code page spells
// (so written so by someone, not by WideToAnsi), stay as they are.
std::wstring ShowUnspellable(std::wstring text);
// How many bytes at the start of text can be shown now: all but an
// unfinished "<U+..." at the end, which the next block may complete.
std::size_t CompleteEscapes(std::string_view text);
std::wstring Utf8ToWide(std::string_view utf8);

} // namespace tessarin::win32
