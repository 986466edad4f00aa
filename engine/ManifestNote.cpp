/*
 * Sorts manifest lines that went unused into kinds of note and words those kinds for the user.
 * ClassifyUnusedLine picks a kind from the text of the line alone, testing from the most
 * particular pattern to the most general, and Describe and KindName turn a kind into a full
 * sentence or a short label. HoldsCountAttribute is a separate scan for a count attribute within
 * part of a line. Nothing is kept between calls, so they can be made in any order.
 */
#include "ManifestNote.h"

#include "CharText.h"
#include "ManifestReader.h"
#include "Translate.h"

namespace tessarin {

namespace {

bool containsIgnoringCase(const CharText &text, std::u32string_view word)
{
    // Adding the word's length to i, rather than subtracting it from the text's, keeps the
    // unsigned sum right when the text is shorter than the word: the loop then does not run at
    // all.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (text.equalsIgnoringCase(i, word))
            return true;
    }
    return false;
}

} // namespace

std::string Describe(NoteKind kind)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new NoteKind here. Without a case of its own, a new kind would get the general
    // sentence at the end.
    switch (kind) {
    case NoteKind::IndentedFileLine:
        return Translate("a <fileName> line is read only from the first column; this one is passed over");
    case NoteKind::FolderNameSpelling:
        return Translate(
            "the reader knows folder lines as <FolerName ...> and </folerName>; this line is passed over, so "
            "the folder is not entered");
    case NoteKind::OutsideRoot:
        return Translate(
            "the line names a path outside the root (\"..\" above it, or an absolute name); the reading is "
            "confined to the root, so nothing there is looked at");
    case NoteKind::CountNotRead:
        return Translate("a folder's count is read only between single quotes at the end of the line (count='N'); this "
                         "one is not checked");
    case NoteKind::TooDeep:
        // The sentence below spells both bounds out as digits inside a translatable text, so they
        // cannot follow the constants by themselves. Changing either constant stops the build here
        // until the wording is changed too.
        static_assert(ManifestReader::kMaxFolderLevels == 1024 && ManifestReader::kMaxFolderBytes == 32767);
        return Translate(
            "the folder would lie deeper than 1024 levels, or 32767 bytes of path, below the root; it is not "
            "entered, and the lines inside it are passed over until it is closed");
    case NoteKind::ListOutsideRoot:
        return Translate(
            "the list's paths must be below ROOT (make one with `cd ROOT && find . -type f`); this line and "
            "any like it are checked as below ROOT");
    case NoteKind::Utf16:
        return Translate("the manifest is saved in UTF-16 (\"Unicode\" in Windows editors), which the reader does not "
                         "read: its lines hold NUL bytes");
    case NoteKind::NotInCharset:
        return Translate(
            "the line's bytes do not decode in the locale's character set, so its names match no file: the "
            "manifest was saved in another one");
    case NoteKind::Utf8NotLocale:
        return Translate(
            "the manifest looks UTF-8 but is read in the locale's character set, where its bytes stand for "
            "other characters: its names may match no file");
    case NoteKind::Utf8ByteOrderMark:
        return Translate(
            "the manifest starts with a UTF-8 byte-order mark: it is read as UTF-8, its names converted to the "
            "locale's character set");
    case NoteKind::DigestMalformed:
        return Translate("a digest line reads <?tessarin size='BYTES' sha256='64 HEX DIGITS'?>; this one is not well "
                         "formed, so it checks nothing");
    case NoteKind::DigestBadSize:
        return Translate(
            "a digest line's size is the file's length in bytes, in decimal digits; this one is not checked");
    case NoteKind::DigestBadDigest:
        return Translate("a digest line's sha256 is 64 hexadecimal digits; this one is not checked");
    case NoteKind::DigestUnknownAlgorithm:
        return Translate("a digest line checks SHA-256 only (sha256='...'); this digest is not checked");
    case NoteKind::DigestUnknownAttribute:
        return Translate("a digest line knows the attributes size and sha256 only; this one is passed over");
    case NoteKind::DigestMisplaced:
        return Translate(
            "a digest line describes the <fileName> line right before it, one without * or ?; this one checks nothing");
    // Leaves the switch for the return after it, which thus serves both this kind and a value that
    // matches no case.
    case NoteKind::PassedOver:
        break;
    }
    return Translate(
        "a line with a tag word the reader knows, passed over (a folder-close line is exactly </folerName>)");
}

std::string KindName(NoteKind kind)
{
    // Built like the switch in Describe: a kind added to the enum needs an entry in both, or its
    // notes are counted under the general label.
    switch (kind) {
    case NoteKind::IndentedFileLine:
        return Translate("<fileName> not in the first column");
    case NoteKind::FolderNameSpelling:
        return Translate("<FolderName spelling");
    case NoteKind::OutsideRoot:
        return Translate("outside the root");
    case NoteKind::ListOutsideRoot:
        return Translate("list path not below ROOT");
    case NoteKind::CountNotRead:
        return Translate("count not read");
    case NoteKind::TooDeep:
        return Translate("folder too deep");
    case NoteKind::Utf16:
        return Translate("UTF-16");
    case NoteKind::NotInCharset:
        return Translate("not in the locale's character set");
    case NoteKind::Utf8NotLocale:
        return Translate("UTF-8 under another character set");
    case NoteKind::Utf8ByteOrderMark:
        return Translate("UTF-8 byte-order mark");
    case NoteKind::DigestMalformed:
        return Translate("digest line malformed");
    case NoteKind::DigestBadSize:
        return Translate("digest line's size unreadable");
    case NoteKind::DigestBadDigest:
        return Translate("digest line's sha256 malformed");
    case NoteKind::DigestUnknownAlgorithm:
        return Translate("digest algorithm unknown");
    case NoteKind::DigestUnknownAttribute:
        return Translate("digest attribute unknown");
    case NoteKind::DigestMisplaced:
        return Translate("digest line misplaced");
    case NoteKind::PassedOver:
        break;
    }
    return Translate("tag word passed over");
}

// Sets kind only when it returns true; on false the caller's value is left as it was. The order of
// the tests matters, because the last one would also match the indented file lines that the first
// one picks out.
bool ClassifyUnusedLine(const std::string &line, NoteKind &kind)
{
    const CharText text(line);
    const std::size_t angle = text.find(U'<');
    // Only the first "<" is looked at, and it must not be in column 0. So "  <FILENAME>a" is an
    // indented file line, while "<b><fileName>a" falls through to the general test below.
    if (angle != CharText::npos && angle > 0 && text.equalsIgnoringCase(angle + 1, U"fileName")) {
        kind = NoteKind::IndentedFileLine;
        return true;
    }
    // The last test would miss this spelling, as "FolderName" with its "d" does not contain
    // "folerName". The opening and closing forms are looked for separately because the "<" is part
    // of the pattern.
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

bool HoldsCountAttribute(const CharText &text, std::size_t from, std::size_t to)
{
    constexpr std::u32string_view kWord = U"count";
    const auto blank = [](char32_t c) { return c == U' ' || c == U'\t'; };
    // The strict comparison leaves room for at least one character after the word, where the "="
    // could stand: "count" with to at 5 is not tried, "count=" with to at 6 is. As characters are
    // read up to to, it must not exceed the text's size.
    for (std::size_t i = from; i + kWord.size() < to; ++i) {
        if (!text.equalsIgnoringCase(i, kWord))
            continue;
        // Not the end of a longer word such as "discount".
        if (i > 0 && !blank(text.at(i - 1)) && text.at(i - 1) != U'"' && text.at(i - 1) != U'\'')
            continue;
        std::size_t j = i + kWord.size();
        while (j < to && blank(text.at(j)))
            ++j;
        // In "count = '3'" the blanks are skipped and the "=" at 6 is found. A word without one
        // does not end the search: "count count=3" matches at its second word.
        if (j < to && text.at(j) == U'=')
            return true;
    }
    return false;
}

} // namespace tessarin
