#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

// Why the reading of a manifest ended before its end.
enum class StopReason {
    Unreadable, // the file could not be opened or read
    NoAngleBracket, // a line of text without "<"
    NameQuoteMissing, // a folder-open line with one quote character or none
    PositionOverflow, // a name quote beyond character 32,767
    CountQuoteMissing, // a "'" near the end but none after it
    CountNotANumber, // the count text is no number
    NameAsCount, // no count, the name in single quotes: read as the count, no number
    CountOutOfRange, // the count lies outside -32768..32767
    FileLineTooShort, // a file line shorter than 21 characters
    LineTooLong, // a line longer than any manifest line can sensibly be
    CheckFailed, // an entry check passed an error back
};

struct ManifestStop {
    StopReason reason = StopReason::Unreadable;
    std::int64_t lineNumber = 0; // 1-based, every line counted; 0 when unreadable
    std::string lineText; // the line as read (its first 4 KiB); empty when unreadable
    std::string detail; // the system's own words, for an unreadable file or a failed check;
                        // for a line that can be mended, the line to write
};

// A short description of the reason, for diagnostics, in the user's language.
std::string Describe(StopReason reason);

// "line N: what" for a message about one line of the manifest, with its
// detail after it where there is one, in the user's language.
std::string LineMessage(std::int64_t lineNumber, std::string_view what, std::string_view detail = {});

} // namespace tessarin
