#include "LineParser.h"

#include "LocaleEncoding.h"
#include "ManifestCount.h"
#include "ManifestNote.h"
#include "Translate.h"

namespace tessarin {

namespace LineParser {

namespace {

void checkPosition(std::int64_t value)
{
    if (value > kMaxPosition || value < -kMaxPosition - 1)
        throw FormatError { StopReason::PositionOverflow };
}

} // namespace

// InStr: 1-based position of c at or after the 1-based start, 0 if none.
std::int32_t InStr(const CharText &text, std::int32_t start, char32_t c)
{
    const std::size_t found = text.find(c, static_cast<std::size_t>(start - 1));
    return found == CharText::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

// InStrRev: 1-based position of the last c at or before the 1-based start, 0 if none.
std::int32_t InStrRev(const CharText &text, std::int64_t start, char32_t c)
{
    if (start < 1)
        return 0;
    const std::size_t found = text.rfind(c, static_cast<std::size_t>(start - 1));
    return found == CharText::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

// Whether the folder named between the quotes at the 1-based positions q1
// and q2 may be entered below currentFolder, whose levels it then takes.
bool FitsBound(
    const CharText &text, std::int64_t q1, std::int64_t q2, const std::string &currentFolder, std::size_t &levels)
{
    const auto from = static_cast<std::size_t>(q1);
    const auto to = static_cast<std::size_t>(q2 - 1);
    if (currentFolder.empty() && from == to)
        return true; // an empty name at the root leaves the reader there
    std::size_t entered = levels + 1;
    for (std::size_t i = from; i < to; ++i) {
        if (text.at(i) == U'\\')
            ++entered; // each "\\" in the name is one level more
    }
    const std::size_t bytes
        = (currentFolder.empty() ? 0 : currentFolder.size() + 1) + text.slice(from, to - from).size();
    if (entered > kMaxFolderLevels || bytes > kMaxFolderBytes)
        return false;
    levels = entered;
    return true;
}

// A folder line whose only single quotes hold its name, without a count:
// they are read as the count's. The same line with the name in double quotes
// is what was meant.
FormatError NameAsCount(const CharText &text, std::int64_t q1, std::int64_t q2)
{
    const auto open = static_cast<std::size_t>(q1 - 1);
    const auto close = static_cast<std::size_t>(q2 - 1);
    std::string mended(text.slice(0, open));
    mended.append("\"");
    mended.append(text.slice(open + 1, close - open - 1)).append("\"");
    mended.append(text.slice(close + 1));
    return FormatError { StopReason::NameAsCount, FillText(Translate("write it as {1}"), { mended }) };
}

void SetFilePath(ParsedLine &line, const std::string &currentFolder, const std::string &filePath, std::string_view name)
{
    // Files come folder by folder, and a line's strings are used again for
    // the next: most lines only put their own name after the folder's path.
    if (line.pathFolderBytes == 0 || line.path.size() < line.pathFolderBytes || line.folder != currentFolder) {
        SetFolderPath(line, currentFolder, filePath);
    } else {
        line.path.resize(line.pathFolderBytes);
    }
    line.path.append(name);
    line.nameLength = name.size();
}

void SetFolderPath(ParsedLine &line, const std::string &currentFolder, const std::string &filePath)
{
    line.folder.assign(currentFolder);
    line.path.assign(filePath).append(currentFolder).append("\\");
    line.pathFolderBytes = line.path.size();
}

void ParseAnyLine(ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath)
{
    line.bytes = ClassifyLineBytes(line.text);
    line.blank = IsBlankLine(line.text);
    if (line.blank)
        return;
    const CharText text(line.text);
    const auto length = static_cast<std::int64_t>(text.size());

    // Folder-open line: "<FolerName" at the first "<", the name between the
    // first two quotes, the count between the last single quotes.
    const std::size_t angle = text.find(U'<');
    if (angle == CharText::npos)
        throw FormatError { StopReason::NoAngleBracket };
    if (text.equalsIgnoringCase(angle, U"<FolerName")) {
        line.used = true;
        std::int64_t q1 = InStr(text, 1, U'\'');
        if (q1 == 0)
            q1 = InStr(text, 1, U'"');
        checkPosition(q1);
        const std::int64_t afterQ1 = q1 + 1;
        checkPosition(afterQ1);
        std::int64_t q2 = InStr(text, static_cast<std::int32_t>(afterQ1), U'\'');
        if (q2 == 0)
            q2 = InStr(text, static_cast<std::int32_t>(afterQ1), U'"');
        checkPosition(q2);
        const std::int64_t nameLength = q2 - q1 - 1;
        checkPosition(nameLength);
        if (nameLength < 0)
            throw FormatError { StopReason::NameQuoteMissing };
        const std::string_view name = text.slice(static_cast<std::size_t>(q1), static_cast<std::size_t>(nameLength));
        if (depth.beyond > 0 || !FitsBound(text, q1, q2, currentFolder, depth.levels)) {
            // Neither entered nor counted: the folder-close line that leaves
            // it brings the reader back where it was.
            line.tooDeep = depth.beyond == 0;
            ++depth.beyond;
        } else if (currentFolder.empty()) {
            currentFolder.assign(name);
        } else {
            currentFolder.append("\\").append(name);
        }

        const std::int32_t b = InStrRev(text, length - 3, U'\'');
        if (b != 0) {
            const std::int32_t c = InStrRev(text, length, U'\'');
            const std::int64_t countLength = static_cast<std::int64_t>(c) - b - 1;
            if (countLength < 0)
                throw FormatError { StopReason::CountQuoteMissing };
            std::int16_t expected = 0;
            switch (
                ParseCount(text.slice(static_cast<std::size_t>(b), static_cast<std::size_t>(countLength)), expected)) {
            case CountParse::NotANumber:
                if (b == q1 && c == q2)
                    throw NameAsCount(text, q1, q2);
                throw FormatError { StopReason::CountNotANumber };
            case CountParse::OutOfRange:
                throw FormatError { StopReason::CountOutOfRange };
            case CountParse::Ok:
                break;
            }
            if (depth.beyond == 0) {
                line.count = true;
                line.expected = expected;
                line.folder.assign(currentFolder);
                line.pathFolderBytes = 0;
                line.countPath.assign(filePath).append(currentFolder);
            }
        } else if (depth.beyond == 0) {
            // Read as the count only between single quotes: a count="N"
            // checks nothing, which the line does not seem to mean.
            line.countUnread = HoldsCountAttribute(text, 0, static_cast<std::size_t>(q1 - 1))
                || HoldsCountAttribute(text, static_cast<std::size_t>(q2), text.size());
        }
    }

    // Folder-close line: exactly "</folerName>"; leaves the innermost folder,
    // and closing a top-level folder returns to the root.
    if (length == 12 && text.equalsIgnoringCase(0, U"</folerName>") && depth.beyond > 0) {
        line.used = true;
        --depth.beyond;
    } else if (length == 12 && text.equalsIgnoringCase(0, U"</folerName>")) {
        line.used = true;
        line.close = true;
        line.folder.assign(currentFolder);
        line.pathFolderBytes = 0;
        const CharText folder(currentFolder);
        const std::size_t cut = folder.rfind(U'\\', folder.size());
        currentFolder.resize(cut == CharText::npos ? 0 : folder.slice(0, cut).size());
        depth.levels = cut == CharText::npos || depth.levels == 0 ? 0 : depth.levels - 1;
    }

    // File line: "fileName" in characters 2 to 9; the name is cut by position.
    if (text.equalsIgnoringCase(1, U"fileName")) {
        if (length < 21)
            throw FormatError { StopReason::FileLineTooShort };
        const std::string_view name = text.slice(10, static_cast<std::size_t>(length - 21));
        line.used = true;
        if (depth.beyond > 0)
            return;
        line.file = true;
        SetFilePath(line, currentFolder, filePath, name);
    }
}

} // namespace LineParser

} // namespace tessarin
