#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// Why a check failed, as the probe that failed found it. Made only on a
// failure, so a passing check costs nothing for it.
struct FailureReason {
    enum class Kind : std::uint8_t {
        Missing, // nothing at the path (or no file matches the pattern)
        NotAFile, // something other than a regular file is there; entry says what
        NotAFolder, // a folder check or count found no folder but something else
        DanglingLink, // a link whose target does not exist
        LinkLoop, // links that lead back to themselves
        CaseDiffers, // only under another letter case; entry names what is there
        Hidden, // present but hidden or system (where the platform has these marks)
        NotSearchable, // a folder on the way cannot be searched or listed
        PathTooLong, // the system refuses the path or a name in it for its length
        CountDiffers, // a count found another number than expected
        BadManifest, // the manifest's own row: it cannot be read, or its reading ended at a line
        NoCheck, // the manifest's own row in a window: it holds no line the reader checks; message says why
        OutsideRoot, // a confined reading refused the line: its path reaches outside the root; nothing was probed
        Unreadable, // any other failure of the system, in its own words
        ContentDiffers, // the file's size (expected, found) or, the sizes equal, its SHA-256 differs
    };

    Kind kind = Kind::Missing;
    std::string message; // one line, in the locale's character set: the system's words where it has some
    std::string entry; // what was found instead: an entry word, or the name under another case
    std::int64_t expected = -1; // for counts and content sizes, else -1
    std::int64_t found = -1;
    // For content whose digest differs: 64 lower-case hexadecimal digits each.
    std::string expectedSha256 {};
    std::string foundSha256 {};
};

// The stable word a reason's kind is known by in machine-read formats.
std::string_view KindWord(FailureReason::Kind kind);

// The reason for a system error number met while probing (ENOENT, EACCES,
// ...); words, where given, are the system's own message for it, in place of
// the C library's.
FailureReason ReasonForError(int errorNumber, std::string_view words = {});

// One line for people: the message, or a sentence made from the kind and its fields.
std::string DescribeReason(const FailureReason &reason);

// The note of a counted folder's files that no line of the manifest listed:
// "not listed in the manifest: a, b", each name as shown gives it (as it
// stands without).
std::string UnlistedNote(
    const std::vector<std::string> &names, const std::function<std::string(std::string_view)> &shown = {});

// True for the manifest's own row, whose text names the manifest itself, not
// a path below the root.
inline bool IsManifestRow(const FailureReason &reason)
{
    return reason.kind == FailureReason::Kind::BadManifest || reason.kind == FailureReason::Kind::NoCheck;
}

} // namespace tessarin
