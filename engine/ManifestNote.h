#pragma once

#include <cstdint>
#include <string>

namespace tessarin {

// A manifest line the reader passes over although it looks meant to be read:
// the rows stay as they are, but the manifest checks less than it seems to.
enum class NoteKind {
    IndentedFileLine, // a <fileName> line that does not start in the first column
    FolderNameSpelling, // "<FolderName": the usual spelling, not the one the reader knows
    PassedOver, // any other line with a tag word the reader knows
    OutsideRoot, // a line of a plain list that is an absolute path not below the root
};

struct ManifestNote {
    NoteKind kind = NoteKind::PassedOver;
    std::int64_t lineNumber = 0; // 1-based, every line counted
    std::string lineText; // its first 4 KiB
};

// A short English sentence saying what the reader made of the line.
const char *Describe(NoteKind kind);

// The kind of note an unused line deserves, or false when it holds no tag
// word the reader knows (a comment, the XML declaration, other markup).
bool ClassifyUnusedLine(const std::string &line, NoteKind &kind);

} // namespace tessarin
