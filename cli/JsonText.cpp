/*
 * Builds the JSON pieces of a run's output by appending to a string the caller owns.
 * AppendJsonString does the quoting and turns locale text into UTF-8; the member functions put a
 * key before it, and the functions for rows, reasons, sources and run ends string members
 * together. Most of these write bare members without outer braces or a trailing comma, so the
 * caller supplies both. The scratch strings are working space for a converted path and lose their
 * former content.
 */
#include "JsonText.h"

#include "CharText.h"
#include "LocaleEncoding.h"
#include "NativePath.h"

namespace tessarin {

namespace {

bool needsEscape(char c)
{
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // for a control character.
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
}

void appendEscaped(std::string &out, char c)
{
    static const char hex[] = "0123456789abcdef";
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        out += "\\u00";
        out += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
        out += hex[static_cast<unsigned char>(c) & 0xF];
    }
}

// ASCII bytes, copied in runs between the few that need an escape.
void appendAscii(std::string &out, std::string_view text)
{
    // start marks the first byte not yet copied. In a"b the quote at index 1 copies "a", adds the
    // escape and moves start to 2; the append after the loop copies "b". Text without escapes is
    // copied in one go.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!needsEscape(text[i]))
            continue;
        out.append(text.data() + start, i - start);
        appendEscaped(out, text[i]);
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

} // namespace

// Written here rather than through a JSON library: every row passes through,
// and the escaping rules of a string are short. Tests and the fuzzer read the
// output back with a strict parser.
void AppendJsonString(std::string &out, std::string_view localeText)
{
    out += '"';
    const CharText chars(localeText);
    // Pure ASCII is the same in UTF-8, so its bytes can be copied without decoding.
    if (chars.isAscii()) {
        appendAscii(out, localeText);
    } else {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const char32_t c = chars.at(i);
            // The range test comes first, as only a value below 0x80 survives the cast to char.
            if (c < 0x80 && needsEscape(static_cast<char>(c)))
                appendEscaped(out, static_cast<char>(c));
            else if (c < 0x80)
                out += static_cast<char>(c);
            else if (CharText::IsUndecoded(c))
                AppendUtf8(out, kReplacementCharacter); // a byte that does not decode
            else
                AppendUtf8(out, c);
        }
    }
    out += '"';
}

void AppendJsonMember(std::string &out, std::string_view key, std::string_view localeText)
{
    // The key is written unescaped, so it must be plain text without quotes, backslashes or
    // control characters.
    out.append("\"").append(key).append("\":");
    AppendJsonString(out, localeText);
}

void AppendJsonMember(std::string &out, std::string_view key, std::int64_t value)
{
    out.append("\"").append(key).append("\":").append(std::to_string(value));
}

void AppendJsonMember(std::string &out, std::string_view key, bool value)
{
    // Among these overloads a string literal given as the value lands here, because a pointer
    // converts to bool before it converts to a string_view. Pass a string or a view for text.
    out.append("\"").append(key).append("\":").append(value ? "true" : "false");
}

void AppendJsonSource(std::string &out, const RunSource &source)
{
    AppendJsonMember(out, "root", source.root);
    out += ',';
    AppendJsonMember(out, source.isList ? "list" : "manifest", source.path);
}

std::string_view CheckWord(RowSubject::Check check)
{
    switch (check) {
    case RowSubject::Check::File:
        return "file";
    case RowSubject::Check::FileCount:
        return "count";
    case RowSubject::Check::Folder:
        return "folder";
    case RowSubject::Check::FolderCount:
        return "folder-count";
    case RowSubject::Check::Manifest:
        return "manifest";
    case RowSubject::Check::ListLine:
        return "list-line";
    }
    // Only for a value outside the enumeration; each named check has returned above.
    return "file";
}

void AppendJsonRow(
    std::string &out, std::string_view status, std::string_view text, const RowSubject &subject, std::string &scratch)
{
    AppendJsonMember(out, "status", status);
    out += ',';
    AppendJsonMember(out, "text", text);
    out += ",\"check\":\"";
    out += CheckWord(subject.check);
    out += "\",";
    // A manifest's own path is written as it is, not converted as a path below the root, and a
    // line number is added only when it is above 0.
    if (subject.check == RowSubject::Check::Manifest) {
        AppendJsonMember(out, "path", subject.path);
        if (subject.line > 0) {
            out += ',';
            AppendJsonMember(out, "line", subject.line);
        }
        return;
    }
    AssignRelativeNativePath(scratch, subject.path);
    AppendJsonMember(out, "path", scratch);
}

void AppendJsonEnd(std::string &out, const RunEnd &end)
{
    AppendJsonMember(out, "ok", end.ok);
    out += ',';
    AppendJsonMember(out, "errors", end.errors);
    out += ',';
    // Derived here, so it cannot disagree with the two counts: 5 ok and 2 errors give 7.
    AppendJsonMember(out, "total", end.ok + end.errors);
    out += ',';
    AppendJsonMember(out, "summary", end.summary);
    out += ',';
    AppendJsonMember(out, "interrupted", end.interrupted);
    out += ',';
    // The member is present in either case, null standing for no error, so readers can rely on the
    // key.
    if (end.error.empty())
        out += "\"error\":null";
    else
        AppendJsonMember(out, "error", end.error);
}

void AppendJsonReason(std::string &out, const FailureReason &reason)
{
    out += "\"reason\":{\"kind\":\"";
    out += KindWord(reason.kind);
    out += '"';
    if (!reason.message.empty()) {
        out += ',';
        AppendJsonMember(out, "message", reason.message);
    }
    if (!reason.entry.empty()) {
        out += ',';
        AppendJsonMember(out, "entry", reason.entry);
    }
    // Numbers for counts and for content sizes, as documented; a digest is
    // no number, so it goes beside them.
    const bool counted = reason.kind == FailureReason::Kind::CountDiffers;
    // A negative size on either side leaves both numbers out, so no reader meets half a pair.
    const bool sized = reason.kind == FailureReason::Kind::ContentDiffers && reason.expected >= 0 && reason.found >= 0;
    if (counted || sized) {
        out += ',';
        AppendJsonMember(out, "expected", reason.expected);
        out += ',';
        AppendJsonMember(out, "found", reason.found);
    }
    // The expected digest decides for both: the found one is written beside it even if it is
    // empty.
    if (!reason.expectedSha256.empty()) {
        out += ',';
        AppendJsonMember(out, "expectedSha256", reason.expectedSha256);
        out += ',';
        AppendJsonMember(out, "foundSha256", reason.foundSha256);
    }
    out += '}';
}

void AppendJsonUnlisted(std::string &out, std::string_view rowText, const RowSubject &subject,
    const std::vector<std::string> &names, std::string &scratch)
{
    AppendJsonMember(out, "text", rowText);
    out += ',';
    AssignRelativeNativePath(scratch, subject.path);
    AppendJsonMember(out, "path", scratch);
    out += ",\"names\":[";
    // The comma goes before every name but the first; no names leave an empty array.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, names[i]);
    }
    out += ']';
}

} // namespace tessarin
