#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessarin {

class CharText;

// A manifest line the reader passes over, or reads only in part, although it
// looks meant to be read: the rows stay as they are, but the manifest checks
// less than it seems to.
enum class NoteKind {
    IndentedFileLine, // a <fileName> line that does not start in the first column
    FolderNameSpelling, // "<FolderName": the usual spelling, not the one the reader knows
    PassedOver, // any other line with a tag word the reader knows
    OutsideRoot, // a line a confined reading refuses: its path reaches outside the root
    CountNotRead, // a folder line with a count= that is not between single quotes at its end
    TooDeep, // a folder line past the bound of nesting: it and the lines inside are passed over
    ListOutsideRoot, // a line of a plain list that is an absolute path not below the root
    // What the manifest's bytes say of how it was saved; once per reading each.
    Utf16, // saved as UTF-16: its lines hold NUL bytes
    NotInCharset, // bytes that do not decode in the locale's character set
    Utf8NotLocale, // UTF-8 under a locale that is not: its names read as other characters
    Utf8ByteOrderMark, // starts with a UTF-8 byte-order mark under such a locale: read as UTF-8
    // Digest lines (<?tessarin size='N' sha256='HEX'?>); advice says what precisely.
    DigestMalformed, // not well formed, or gives nothing: it checks nothing
    DigestBadSize, // a size that is no number of bytes: the size is not checked
    DigestBadDigest, // a sha256 that is not 64 hexadecimal digits: the digest is not checked
    DigestUnknownAlgorithm, // the digest of another algorithm: not checked
    DigestUnknownAttribute, // an attribute the line does not know: passed over
    DigestMisplaced, // not right after a file line that names one file: it checks nothing
};

struct ManifestNote {
    NoteKind kind = NoteKind::PassedOver;
    std::int64_t lineNumber = 0; // 1-based, every line counted
    std::string lineText; // its first 4 KiB
    std::string advice {}; // how to mend it, where that depends on the run (the locale, the manifest)
};

// A short sentence, in the user's language, saying what the reader made of the line.
std::string Describe(NoteKind kind);

// A few words naming the kind, for a line that counts the notes of a kind.
std::string KindName(NoteKind kind);

// The kind of note an unused line deserves, or false when it holds no tag
// word the reader knows (a comment, the XML declaration, other markup).
bool ClassifyUnusedLine(const std::string &line, NoteKind &kind);

// True when the characters from..to (0-based, to excluded) hold a count
// attribute: the word "count", after a blank or a quote, then "=" (blanks
// allowed before it), letter case ignored.
bool HoldsCountAttribute(const CharText &text, std::size_t from, std::size_t to);

} // namespace tessarin
