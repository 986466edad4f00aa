#include "ManifestNote.h"

#include "CharText.h"

namespace tessarin {

namespace {

bool containsIgnoringCase(const CharText &text, std::u32string_view word)
{
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (text.equalsIgnoringCase(i, word))
            return true;
    }
    return false;
}

} // namespace

const char *Describe(NoteKind kind)
{
    switch (kind) {
    case NoteKind::IndentedFileLine:
        return "a <fileName> line is read only from the first column; this one is passed over";
    case NoteKind::FolderNameSpelling:
        return "the reader knows folder lines as <FolerName ...> and </folerName>; this line is passed over, so "
               "the folder is not entered";
    case NoteKind::OutsideRoot:
        return "the list's paths must be below ROOT (make one with `cd ROOT && find . -type f`); this line and "
               "any like it are checked as below ROOT";
    case NoteKind::PassedOver:
        break;
    }
    return "a line with a tag word the reader knows, passed over (a folder-close line is exactly </folerName>)";
}

bool ClassifyUnusedLine(const std::string &line, NoteKind &kind)
{
    const CharText text(line);
    const std::size_t angle = text.find(U'<');
    if (angle != CharText::npos && angle > 0 && text.equalsIgnoringCase(angle + 1, U"fileName")) {
        kind = NoteKind::IndentedFileLine;
        return true;
    }
    if (containsIgnoringCase(text, U"<FolderName") || containsIgnoringCase(text, U"</FolderName")) {
        kind = NoteKind::FolderNameSpelling;
        return true;
    }
    if (containsIgnoringCase(text, U"fileName") || containsIgnoringCase(text, U"folerName")) {
        kind = NoteKind::PassedOver;
        return true;
    }
    return false;
}

} // namespace tessarin
