#pragma once

#include "ContentDigest.h"
#include "ManifestNote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// What a digest line asks of the file line before it: its size in bytes, its
// SHA-256, or both.
struct ExpectedContent {
    std::optional<std::uint64_t> size;
    std::optional<Sha256Digest> sha256;

    bool empty() const noexcept { return !size && !sha256; }
};

// What a digest line says, read well, and the first problem met on it.
struct DigestLineReading {
    ExpectedContent expected; // what is still checked; empty after a DigestMalformed note
    std::optional<NoteKind> note;
    std::string advice; // the problem in a few words, for the note
};

// The manifest line that carries a file's size and digest: an XML processing
// instruction right after the file line it describes,
//     <?tessarin size='1234' sha256='<64 hexadecimal digits>'?>
// A reader of the original format passes over it as over <?xml ...?>: it
// holds a "<", its first "<" starts no folder tag, it is not </folerName>,
// and its characters 2 to 9 never spell fileName. Blanks may indent it and
// follow it; the attributes stand in either order, in single or double
// quotes, with blanks around "=" as XML allows; either may be left out. The
// target and the attribute names ignore case, as the format's tag words do;
// the digest's letters may be of either case.
namespace DigestLine {

// The largest size a line may carry: the checker's numbers are signed 64-bit.
inline constexpr std::uint64_t kMaxSize = 0x7fffffffffffffffULL;

// True for a line that is meant as a digest line: after blanks, "<?" and
// the target tessarin, then a blank, "?" or the line's end. Any other line
// keeps the meaning it had.
bool IsDigestLine(std::string_view line) noexcept;

// Reads a line for which IsDigestLine holds. Each attribute stands on its
// own: a size that cannot be read leaves the digest checked, and an unknown
// attribute or algorithm leaves both. A line that is not well formed (no
// closing "?>", text after it, a value without quotes, an attribute given
// twice, none given) checks nothing.
DigestLineReading Read(std::string_view line);

// The line for what is expected, in the order size, sha256; "" when nothing is.
std::string Write(const ExpectedContent &expected);

// The digest in 64 lower-case hexadecimal digits.
std::string Hex(const Sha256Digest &digest);
// The digest of 64 hexadecimal digits of either case; nullopt for any other text.
std::optional<Sha256Digest> FromHex(std::string_view hex) noexcept;

} // namespace DigestLine

} // namespace tessarin
