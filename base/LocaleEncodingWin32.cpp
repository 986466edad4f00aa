// The process's ANSI code page (CP_ACP): the character set of manifests,
// paths and the tool's output on Windows.
#include "CharDecoder.h"
#include "LocaleEncoding.h"
#include "WindowsApi.h"

#include <array>
#include <clocale>

namespace tessarin {

namespace {

// What one byte is in the code page: a character of its own, the lead byte of
// a double-byte character, or neither. Asked once per process, since the ANSI
// code page does not change while it runs.
struct ByteTable {
    ByteTable()
    {
        codePage = GetACP();
        for (unsigned b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b))) {
                lead[b] = true;
                continue;
            }
            wchar_t wide = 0;
            if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) == 1)
                single[b] = wide;
        }
    }
    UINT codePage = 0;
    std::array<bool, 256> lead {};
    std::array<char32_t, 256> single {}; // 0: not a character by itself
};

const ByteTable &byteTable()
{
    static const ByteTable table;
    return table;
}

} // namespace

void UseEnvironmentLocale()
{
    std::setlocale(LC_ALL, "");
}

bool LocaleIsUtf8()
{
    return byteTable().codePage == CP_UTF8;
}

bool NamesAreLocaleText()
{
    return true;
}

std::string LocaleCharsetName()
{
    return LocaleIsUtf8() ? std::string("UTF-8") : "CP" + std::to_string(byteTable().codePage);
}

std::string Utf8ToLocale(std::string_view utf8)
{
    if (LocaleIsUtf8() || utf8.empty() || utf8.size() > 0x7FFFFFFF)
        return std::string(utf8);
    const int size = static_cast<int>(utf8.size());
    const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return std::string(utf8);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), wideLength);
    // As on POSIX: a text the code page cannot spell stays UTF-8 as a whole,
    // rather than show question marks.
    BOOL lossy = FALSE;
    const int length
        = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &lossy);
    if (length <= 0 || lossy)
        return std::string(utf8);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
    return out;
}

std::size_t CharDecoder::Next(const unsigned char *p, std::size_t left, char32_t &out)
{
    const ByteTable &table = byteTable();
    if (!table.lead[p[0]]) {
        out = table.single[p[0]];
        return out != 0 ? 1 : 0;
    }
    if (left < 2)
        return 0;
    wchar_t wide[2] = {};
    const int length
        = MultiByteToWideChar(table.codePage, MB_ERR_INVALID_CHARS, reinterpret_cast<const char *>(p), 2, wide, 2);
    if (length != 1)
        return 0;
    out = wide[0];
    return 2;
}

} // namespace tessarin
