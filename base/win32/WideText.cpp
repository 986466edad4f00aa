/*
 * Converts between UTF-16 and the ANSI code page or UTF-8, keeping what the code page cannot
 * spell. WideToAnsi writes such a character as an escape like "<U+1F600>", and ShowUnspellable
 * turns it back into the character. CompleteEscapes finds where a text can be cut without
 * splitting an escape. All three depend on the same form, "<U+", four to six hexadecimal digits
 * and ">", so a change to it must reach each of them.
 */
#include "WideText.h"

#include "WindowsApi.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwctype>

namespace tessarin::win32 {

namespace {

std::wstring toWide(UINT codePage, std::string_view text)
{
    // The Win32 calls count in int and fail on a length of 0, so both cases end here with an empty
    // result.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::wstring AnsiToWide(std::string_view ansi)
{
    return toWide(CP_ACP, ansi);
}

std::wstring Utf8ToWide(std::string_view utf8)
{
    return toWide(CP_UTF8, utf8);
}

std::string WideToAnsi(std::wstring_view wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const UINT codePage = GetACP();
    // A UTF-8 code page spells everything, and takes no flags.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    // WideCharToMultiByte fails under CP_UTF8 if given this pointer. With null, defaulted stays
    // FALSE and the first conversion is the answer.
    BOOL *const askDefaulted = codePage == CP_UTF8 ? nullptr : &defaulted;
    // Appends to out, and leaves it unchanged when the call fails, so empty bytes below mean that
    // nothing was converted.
    const auto convert = [&](std::wstring_view part, std::string &out) {
        const int size = static_cast<int>(part.size());
        const int length = WideCharToMultiByte(codePage, flags, part.data(), size, nullptr, 0, nullptr, nullptr);
        if (length <= 0)
            return;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(length));
        WideCharToMultiByte(codePage, flags, part.data(), size, out.data() + at, length, nullptr, askDefaulted);
    };
    std::string ansi;
    convert(wide, ansi);
    if (!defaulted)
        return ansi;
    // Character by character (a surrogate pair as one), to escape only those
    // the code page has no bytes for.
    ansi.clear();
    for (std::size_t i = 0; i < wide.size();) {
        std::size_t width = 1;
        char32_t code = wide[i];
        if (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1])) {
            width = 2;
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((static_cast<char32_t>(wide[i]) - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
        }
        defaulted = FALSE;
        std::string bytes;
        // Half a pair is no character, so it is escaped by its own number, as "<U+D800>";
        // ShowUnspellable leaves that escape as text.
        const bool loneSurrogate = code >= 0xD800 && code <= 0xDFFF;
        if (!loneSurrogate)
            convert(wide.substr(i, width), bytes);
        if (bytes.empty() || defaulted) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "<U+%04X>", static_cast<unsigned>(code));
            ansi.append(escape);
        } else {
            ansi.append(bytes);
        }
        i += width;
    }
    return ansi;
}

namespace {

constexpr std::wstring_view kEscapeStart = L"<U+";
constexpr std::size_t kLongestEscape = 3 + 6 + 1; // "<U+" six digits ">"

// A code point outside the surrogates as UTF-16: one unit, or a pair.
std::wstring utf16Of(char32_t code)
{
    if (code < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(code));
    return { static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)),
        static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)) };
}

// Tells whether the code page has bytes for the character itself, by the same test that makes
// WideToAnsi escape it.
bool spellable(const std::wstring &character)
{
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return true;
    char bytes[8];
    BOOL defaulted = FALSE;
    const int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, character.data(),
        static_cast<int>(character.size()), bytes, sizeof bytes, nullptr, &defaulted);
    return n > 0 && !defaulted;
}

} // namespace

std::wstring ShowUnspellable(std::wstring text)
{
    std::size_t at = text.find(kEscapeStart);
    while (at != std::wstring::npos) {
        std::size_t end = at + kEscapeStart.size();
        char32_t code = 0;
        // At most six digits are read, which leaves room for ">" and keeps code below 0x1000000.
        while (end < text.size() && end - at < kLongestEscape - 1 && std::iswxdigit(text[end]) != 0) {
            const wchar_t c = text[end];
            // Setting bit 0x20 makes a letter lower case, so "F" and "f" both give 15.
            code = code * 16 + static_cast<char32_t>(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
            ++end;
        }
        const std::size_t digits = end - at - kEscapeStart.size();
        const std::wstring character = utf16Of(code);
        // An escape for a character the code page can spell did not come from WideToAnsi, so it
        // stays as text; so does "<U+0041>", being ASCII. Under a UTF-8 code page nothing is
        // replaced.
        if (digits >= 4 && end < text.size() && text[end] == L'>' && code >= 0x80 && code <= 0x10FFFF
            && (code < 0xD800 || code > 0xDFFF) && !spellable(character)) {
            text.replace(at, end + 1 - at, character);
            at += character.size();
        } else {
            // One step only, since a true escape may start inside a broken one, as in
            // "<U+12<U+1F600>".
            ++at;
        }
        at = text.find(kEscapeStart, at);
    }
    return text;
}

// Returns how many leading bytes can be converted now; the rest is the start of an escape still to
// be completed. "ab<U+4E" gives 2.
std::size_t CompleteEscapes(std::string_view text)
{
    // "<" and ">" are never a byte inside a double-byte character.
    const std::size_t open = text.rfind('<');
    // Ten bytes from "<" would already hold the longest escape with its ">", so such a tail is not
    // held back.
    if (open == std::string_view::npos || text.size() - open >= kLongestEscape
        || text.find('>', open) != std::string_view::npos)
        return text.size();
    const std::string_view tail = text.substr(open);
    const std::string_view start = "<U+";
    // Only the length both have is compared, so "<" and "<U" are held back while "<b" is let
    // through.
    return start.substr(0, std::min(tail.size(), start.size())) == tail.substr(0, std::min(tail.size(), start.size()))
        ? open
        : text.size();
}

} // namespace tessarin::win32
