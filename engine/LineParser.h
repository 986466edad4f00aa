#pragma once

#include "CharText.h"
#include "ManifestStop.h"
#include "ParsedLine.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

// The manifest's line grammar: what one line asks, read from its text and
// the folder the reading is in. Pure: touches nothing but its arguments, so a
// line may be parsed on a thread reading ahead of its checks.
namespace LineParser {

// Folders nested deeper than this, or to a longer path below the root, are
// not entered: no real tree comes near, and each line's paths would grow with
// the depth.
inline constexpr std::size_t kMaxFolderLevels = 1024;
inline constexpr std::size_t kMaxFolderBytes = 32767;
// Name quote positions are 16-bit.
inline constexpr std::int32_t kMaxPosition = 32767;

// A line that does not fit the format: ends the reading.
struct FormatError {
    StopReason reason;
    std::string detail {}; // the line to write instead, when the fault is plain
};

// How deep the current folder lies, beside its path.
struct FolderDepth {
    std::size_t levels = 0; // names in the current folder's path
    std::int64_t beyond = 0; // folder lines open past the bound, not in the path
};

// Reads the line's text into what it asks, moving currentFolder and depth as
// its folder lines do; throws FormatError for what ends the reading there,
// with what it had found of the line kept. filePath is the root's prefix.
// Inline, as the usual line is most of a manifest's.
inline void ParseLine(ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath);
// The ways of lines other than the usual file line; apart, so that the usual
// line's function keeps a small frame.
[[gnu::noinline]] void ParseAnyLine(
    ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath);

// The file line's path: currentFolder's below filePath, then name. Files come
// folder by folder, so a line reused for the next keeps its folder's bytes.
void SetFilePath(
    ParsedLine &line, const std::string &currentFolder, const std::string &filePath, std::string_view name);
// And for a file line in another folder than the line before.
[[gnu::noinline]] void SetFolderPath(ParsedLine &line, const std::string &currentFolder, const std::string &filePath);

// True for "<fileName>" at the start of a line of ASCII bytes only: the usual
// file line, whose characters are its bytes, so it needs no decoding. A line
// spelled otherwise takes the general way.
inline bool IsPlainFileLine(std::string_view line)
{
    constexpr std::string_view kHead = "<fileName>";
    return line.size() >= 21 && line.substr(0, kHead.size()) == kHead && IsAscii(line);
}

// InStr: 1-based position of c at or after the 1-based start, 0 if none.
std::int32_t InStr(const CharText &text, std::int32_t start, char32_t c);
// InStrRev: 1-based position of the last c at or before the 1-based start, 0 if none.
std::int32_t InStrRev(const CharText &text, std::int64_t start, char32_t c);
// Whether the folder named between the quotes at the 1-based positions q1 and
// q2 may be entered below currentFolder, whose levels it then takes.
bool FitsBound(
    const CharText &text, std::int64_t q1, std::int64_t q2, const std::string &currentFolder, std::size_t &levels);
// A folder line whose only single quotes hold its name, without a count: they
// are read as the count's. The error says the same line with the name in
// double quotes is what was meant.
FormatError NameAsCount(const CharText &text, std::int64_t q1, std::int64_t q2);

inline void ParseLine(ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath)
{
    if (depth.beyond == 0 && IsPlainFileLine(line.text)) {
        // Neither a folder line nor a closing one: only a check to make.
        const std::string_view name = std::string_view(line.text).substr(10, line.text.size() - 21);
        line.used = true;
        line.file = true;
        SetFilePath(line, currentFolder, filePath, name);
        return;
    }
    ParseAnyLine(line, currentFolder, depth, filePath);
}

} // namespace LineParser

// True for an empty line or one of blanks and tabs only.
inline bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

} // namespace tessarin
