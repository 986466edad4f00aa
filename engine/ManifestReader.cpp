#include "ManifestReader.h"

#include "CharText.h"
#include "LinesAhead.h"
#include "ListPaths.h"
#include "LocaleEncoding.h"
#include "ManifestCount.h"
#include "PlatformError.h"
#include "RootConfinement.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <vector>

namespace tessarin {

namespace {

// A line that does not fit the format: ends the reading.
struct FormatError {
    StopReason reason;
    std::string detail {}; // the line to write instead, when the fault is plain
};

constexpr std::int32_t kMaxPosition = 32767; // name quote positions are 16-bit
constexpr std::size_t kStopTextBytes = 4096; // of the line kept for diagnostics
// Lines read ahead at most; fewer when the stream holds fewer.
constexpr std::size_t kLinesAhead = 2048;

// InStr: 1-based position of c at or after the 1-based start, 0 if none.
std::int32_t inStr(const CharText &text, std::int32_t start, char32_t c)
{
    const std::size_t found = text.find(c, static_cast<std::size_t>(start - 1));
    return found == CharText::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

// InStrRev: 1-based position of the last c at or before the 1-based start, 0 if none.
std::int32_t inStrRev(const CharText &text, std::int64_t start, char32_t c)
{
    if (start < 1)
        return 0;
    const std::size_t found = text.rfind(c, static_cast<std::size_t>(start - 1));
    return found == CharText::npos ? 0 : static_cast<std::int32_t>(found + 1);
}

// True for "<fileName>" at the start of a line of ASCII bytes only: the usual
// file line, whose characters are its bytes, so it needs no decoding. A line
// spelled otherwise takes the reader's general way.
bool isPlainFileLine(std::string_view line)
{
    constexpr std::string_view kHead = "<fileName>";
    return line.size() >= 21 && std::memcmp(line.data(), kHead.data(), kHead.size()) == 0 && IsAscii(line);
}

void checkPosition(std::int64_t value)
{
    if (value > kMaxPosition || value < -kMaxPosition - 1)
        throw FormatError { StopReason::PositionOverflow };
}

// Whether the folder named between the quotes at the 1-based positions q1
// and q2 may be entered below currentFolder, whose levels it then takes.
bool fitsBound(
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
    if (entered > ManifestReader::kMaxFolderLevels || bytes > ManifestReader::kMaxFolderBytes)
        return false;
    levels = entered;
    return true;
}

// A folder line whose only single quotes hold its name, without a count:
// they are read as the count's. The same line with the name in double quotes
// is what was meant.
FormatError nameAsCount(const CharText &text, std::int64_t q1, std::int64_t q2)
{
    const auto open = static_cast<std::size_t>(q1 - 1);
    const auto close = static_cast<std::size_t>(q2 - 1);
    std::string mended = "write it as ";
    mended.append(text.slice(0, open)).append("\"");
    mended.append(text.slice(open + 1, close - open - 1)).append("\"");
    mended.append(text.slice(close + 1));
    return FormatError { StopReason::NameAsCount, std::move(mended) };
}

} // namespace

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

ManifestReader::ManifestReader(
    EntryChecks &checks, ResultLedger &ledger, FileSystem &fileSystem, const EngineTexts &texts)
    : m_checks(checks)
    , m_ledger(ledger)
    , m_fileSystem(fileSystem)
    , m_texts(texts)
    , m_counted(checks, ledger)
{
}

void ManifestReader::recordStop(const std::string &strFileXML, const std::string &suffix)
{
    FailureReason why;
    why.kind = FailureReason::Kind::BadManifest;
    if (m_lastStop->reason == StopReason::Unreadable) {
        // The platform's words begin with the path once more.
        std::string_view detail = m_lastStop->detail;
        const std::string prefix = strFileXML + ": ";
        if (detail.substr(0, prefix.size()) == prefix)
            detail.remove_prefix(prefix.size());
        why.message = std::string(Describe(m_lastStop->reason)) + " (" + std::string(detail) + ")";
    } else {
        why.message = "line " + std::to_string(m_lastStop->lineNumber) + ": " + Describe(m_lastStop->reason);
        if (!m_lastStop->detail.empty())
            why.message.append(" (").append(m_lastStop->detail).append(")");
    }
    try {
        m_ledger.AddResultRow(kStatusFalse, strFileXML + suffix, &why,
            RowSubject { RowSubject::Check::Manifest, strFileXML, m_lastStop->lineNumber });
    } catch (const std::exception &) {
        // Nothing more can be recorded; the reading ends all the same.
    }
}

void ManifestReader::recordTooDeep(const ParsedLine &line, std::int64_t lineNumber)
{
    if (m_noteHandler)
        m_noteHandler(ManifestNote { NoteKind::TooDeep, lineNumber, line.text.substr(0, kStopTextBytes) });
    FailureReason why;
    why.kind = FailureReason::Kind::BadManifest;
    why.message = "line " + std::to_string(lineNumber) + ": " + Describe(NoteKind::TooDeep);
    try {
        m_ledger.AddResultRow(kStatusFalse,
            m_manifestPath + m_texts.linePrefix + std::to_string(lineNumber) + m_texts.lineSuffix, &why,
            RowSubject { RowSubject::Check::Manifest, m_manifestPath, lineNumber });
    } catch (const std::exception &) {
        // As a check's own recording: its failure ends this row and nothing more.
    }
}

void ManifestReader::CheckFileFromXML(const std::string &strFileXML, const std::string &filePath)
{
    m_lastStop.reset();
    m_counted.Clear();
    m_manifestPath = strFileXML;
    m_bytesNoted = 0;
    std::int64_t lineNumber = 0; // every line counts, empty ones too
    const std::string noText;
    const std::string *lineText = &noText; // the line being checked, for the stop
    // Outside the try, so the line a stop names outlives the unwinding; the
    // reading thread ends before the stream it reads and the folder it parses into.
    std::string currentFolder;
    RootConfinement confinement;
    FolderDepth depth;
    std::unique_ptr<TextStream> stream;
    std::vector<ParsedLine> ring;
    // A UTF-8 byte-order mark starts no text in another character set:
    // it is taken off, and where names are characters the manifest is
    // read as UTF-8, whatever the locale. Lines are parsed in order on one
    // thread, so these need no guard.
    bool firstLine = true;
    bool fromUtf8 = false;
    std::optional<LinesAhead> ahead;
    try {
        stream = m_fileSystem.OpenTextStream(strFileXML);
        const auto parse = [&](ParsedLine &line) {
            if (firstLine) {
                firstLine = false;
                if (line.text.starts_with(kUtf8ByteOrderMark)) {
                    line.text.erase(0, kUtf8ByteOrderMark.size());
                    fromUtf8 = !LocaleIsUtf8() && NamesAreLocaleText();
                    line.utf8Bom = fromUtf8;
                }
            }
            if (fromUtf8 && !IsAscii(line.text))
                line.text = Utf8ToLocale(line.text);
            if (m_confined)
                confinement.Before(currentFolder);
            try {
                parseLine(line, currentFolder, depth, filePath);
            } catch (...) {
                line.error = std::current_exception();
            }
            // Also for a line that ends the reading: the checks it asked come first.
            if (m_confined)
                confinement.After(line, currentFolder, filePath);
        };
        if (m_fileSystem.ListsAhead() && stream->NeverWaitsForInput()) {
            // A file is read and parsed on a thread of its own; the counts it
            // meets are named to the file system as soon as they are read.
            try {
                ahead.emplace(
                    *stream, parse, [this](const std::string &countPath) { return m_fileSystem.ListAhead(countPath); });
            } catch (const std::system_error &) {
                // No thread to be had: the file is read here, as a pipe is.
            }
        }
        if (ahead) {
            while (!cancelRequested()) {
                ParsedLine *line = ahead->Next();
                if (line == nullptr)
                    break;
                lineText = &line->text;
                if (line->readFailed)
                    std::rethrow_exception(line->error);
                ++lineNumber;
                checkLine(*line, lineNumber);
            }
        } else {
            // Lines read ahead of their checks, so that the file system can
            // list their counted folders meanwhile: only lines the stream
            // holds already, so reading ahead never waits for input nor
            // fails. A ring of parsed lines whose strings keep their buffers.
            const bool listsAhead = m_fileSystem.ListsAhead();
            ring.resize(listsAhead ? kLinesAhead + 1 : 1);
            std::size_t head = 0;
            std::size_t held = 0; // lines read and parsed, from head on
            bool readingAhead = listsAhead;
            while (!cancelRequested()) {
                ParsedLine &line = ring[head];
                lineText = &line.text;
                if (held == 0) {
                    line.Reset();
                    if (!stream->ReadLine(line.text))
                        break;
                    parse(line);
                    held = 1;
                    readingAhead = readingAhead && !line.error;
                }
                while (readingAhead && held < ring.size() && stream->LineBuffered()) {
                    ParsedLine &next = ring[(head + held) % ring.size()];
                    next.Reset();
                    stream->ReadLine(next.text);
                    ++held;
                    parse(next);
                    if (next.count)
                        m_fileSystem.ListAhead(next.countPath);
                    // The checks stop at a line that ends the reading.
                    readingAhead = !next.error;
                }
                ++lineNumber;
                checkLine(line, lineNumber);
                // A long line's buffer is not kept in the ring.
                if (line.text.capacity() > kStopTextBytes)
                    std::string().swap(line.text);
                head = (head + 1) % ring.size();
                --held;
            }
        }
    } catch (const LineTooLongError &) {
        // The line being read counts, though it was never handed out.
        ++lineNumber;
        m_lastStop = ManifestStop { StopReason::LineTooLong, lineNumber, lineText->substr(0, kStopTextBytes), {} };
    } catch (const FormatError &error) {
        m_lastStop = ManifestStop { error.reason, lineNumber, lineText->substr(0, kStopTextBytes), error.detail };
    } catch (const PlatformError &error) {
        m_lastStop = ManifestStop { StopReason::Unreadable, 0, {}, error.what() };
    } catch (const std::exception &error) {
        m_lastStop
            = ManifestStop { StopReason::CheckFailed, lineNumber, lineText->substr(0, kStopTextBytes), error.what() };
    }
    ahead.reset();
    // The end of the manifest leaves every folder still open.
    while (!m_counted.Empty() && !cancelRequested())
        m_counted.LeaveInnermost();
    m_counted.Clear();
    if (!m_lastStop)
        return;
    if (m_lastStop->reason == StopReason::Unreadable)
        recordStop(strFileXML, m_texts.unreadable);
    else
        recordStop(strFileXML, m_texts.linePrefix + std::to_string(lineNumber) + m_texts.lineSuffix);
}

namespace {

// Where iconv may write the manifest converted: beside it, named for the
// character set ("app.xml" to "app-gbk.xml").
std::string convertedName(const std::string &manifest, const std::string &charset)
{
    std::string tag = "-";
    for (const char c : charset) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            tag += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    const std::size_t dot = manifest.rfind('.');
    const std::size_t slash = manifest.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return manifest + tag;
    return manifest.substr(0, dot) + tag + manifest.substr(dot);
}

} // namespace

void ManifestReader::noteLineBytes(const ParsedLine &line, std::int64_t lineNumber)
{
    const auto once = [this](NoteKind kind) {
        const unsigned bit = 1U << static_cast<unsigned>(kind);
        const bool first = (m_bytesNoted & bit) == 0;
        m_bytesNoted |= bit;
        return first;
    };
    const std::string charset = LocaleCharsetName();
    const std::string converted = convertedName(m_manifestPath, charset);
    const std::string text = line.text.substr(0, kStopTextBytes);
    if (line.utf8Bom && once(NoteKind::Utf8ByteOrderMark))
        m_noteHandler(
            ManifestNote { NoteKind::Utf8ByteOrderMark, lineNumber, text, "the locale's character set is " + charset });
    switch (line.bytes) {
    case LineBytes::Utf16:
        if (once(NoteKind::Utf16))
            m_noteHandler(ManifestNote { NoteKind::Utf16, lineNumber, text,
                "convert it: iconv -f UTF-16 -t " + charset + " " + m_manifestPath + " > " + converted
                    + "; on Windows, save it in Notepad with the encoding ANSI" });
        break;
    case LineBytes::Undecoded:
        if (once(NoteKind::NotInCharset))
            m_noteHandler(ManifestNote { NoteKind::NotInCharset, lineNumber, text,
                "the locale's character set is " + charset
                    + "; check under the locale the manifest was written in, or convert "
                      "it: iconv -f ITS-CHARSET -t "
                    + charset + " " + m_manifestPath + " > " + converted });
        break;
    case LineBytes::Utf8:
        if (once(NoteKind::Utf8NotLocale))
            m_noteHandler(ManifestNote { NoteKind::Utf8NotLocale, lineNumber, text,
                "the character set is " + charset + "; save the manifest in it (iconv -f UTF-8 -t " + charset + " "
                    + m_manifestPath + " > " + converted
                    + (NamesAreLocaleText() ? ", or in Notepad with the encoding ANSI), or as UTF-8 with a byte-order "
                                              "mark (Notepad: \"UTF-8 with BOM\"), which is then read as UTF-8"
                                            : ")") });
        break;
    case LineBytes::Locale:
        break;
    }
}

void ManifestReader::noteUnusedLine(const std::string &line, std::int64_t lineNumber) const
{
    NoteKind kind {};
    if (ClassifyUnusedLine(line, kind))
        m_noteHandler(ManifestNote { kind, lineNumber, line.substr(0, kStopTextBytes) });
}

void ManifestReader::setFilePath(
    ParsedLine &line, const std::string &currentFolder, const std::string &filePath, std::string_view name)
{
    // Files come folder by folder, and a line's strings are used again for
    // the next: most lines only put their own name after the folder's path.
    if (line.pathFolderBytes == 0 || line.path.size() < line.pathFolderBytes || line.folder != currentFolder) {
        setFolderPath(line, currentFolder, filePath);
    } else {
        line.path.resize(line.pathFolderBytes);
    }
    line.path.append(name);
    line.nameLength = name.size();
}

void ManifestReader::setFolderPath(ParsedLine &line, const std::string &currentFolder, const std::string &filePath)
{
    line.folder.assign(currentFolder);
    line.path.assign(filePath).append(currentFolder).append("\\");
    line.pathFolderBytes = line.path.size();
}

void ManifestReader::parseLine(
    ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath)
{
    if (depth.beyond == 0 && isPlainFileLine(line.text)) {
        // Neither a folder line nor a closing one: only a check to make.
        const std::string_view name = std::string_view(line.text).substr(10, line.text.size() - 21);
        line.used = true;
        line.file = true;
        setFilePath(line, currentFolder, filePath, name);
        return;
    }
    parseAnyLine(line, currentFolder, depth, filePath);
}

void ManifestReader::parseAnyLine(
    ParsedLine &line, std::string &currentFolder, FolderDepth &depth, const std::string &filePath)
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
        std::int64_t q1 = inStr(text, 1, U'\'');
        if (q1 == 0)
            q1 = inStr(text, 1, U'"');
        checkPosition(q1);
        const std::int64_t afterQ1 = q1 + 1;
        checkPosition(afterQ1);
        std::int64_t q2 = inStr(text, static_cast<std::int32_t>(afterQ1), U'\'');
        if (q2 == 0)
            q2 = inStr(text, static_cast<std::int32_t>(afterQ1), U'"');
        checkPosition(q2);
        const std::int64_t nameLength = q2 - q1 - 1;
        checkPosition(nameLength);
        if (nameLength < 0)
            throw FormatError { StopReason::NameQuoteMissing };
        const std::string_view name = text.slice(static_cast<std::size_t>(q1), static_cast<std::size_t>(nameLength));
        if (depth.beyond > 0 || !fitsBound(text, q1, q2, currentFolder, depth.levels)) {
            // Neither entered nor counted: the folder-close line that leaves
            // it brings the reader back where it was.
            line.tooDeep = depth.beyond == 0;
            ++depth.beyond;
        } else if (currentFolder.empty()) {
            currentFolder.assign(name);
        } else {
            currentFolder.append("\\").append(name);
        }

        const std::int32_t b = inStrRev(text, length - 3, U'\'');
        if (b != 0) {
            const std::int32_t c = inStrRev(text, length, U'\'');
            const std::int64_t countLength = static_cast<std::int64_t>(c) - b - 1;
            if (countLength < 0)
                throw FormatError { StopReason::CountQuoteMissing };
            std::int16_t expected = 0;
            switch (
                ParseCount(text.slice(static_cast<std::size_t>(b), static_cast<std::size_t>(countLength)), expected)) {
            case CountParse::NotANumber:
                if (b == q1 && c == q2)
                    throw nameAsCount(text, q1, q2);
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
        setFilePath(line, currentFolder, filePath, name);
    }
}

void ManifestReader::checkLine(const ParsedLine &line, std::int64_t lineNumber)
{
    // The usual line: a file in a folder whose count, if any, passed.
    if (line.file && !line.count && !line.close && !line.error && line.used && !line.countUnread && !line.tooDeep
        && !line.utf8Bom && line.bytes == LineBytes::Locale && m_counted.Empty()) {
        m_checks.CheckFile(line.path);
        return;
    }
    checkAnyLine(line, lineNumber);
}

void ManifestReader::checkAnyLine(const ParsedLine &line, std::int64_t lineNumber)
{
    if ((line.utf8Bom || line.bytes != LineBytes::Locale) && m_noteHandler)
        noteLineBytes(line, lineNumber);
    // The checks the line asked before what ended the reading come first.
    if (line.outside) [[unlikely]]
        refuseLine(
            line.text, line.path, lineNumber, line.outsideFile ? RowSubject::Check::File : RowSubject::Check::Folder);
    if (line.tooDeep)
        recordTooDeep(line, lineNumber);
    if (line.count) {
        m_checks.CheckFileCount(line.countPath, line.expected);
        m_counted.CountChecked(line.folder);
    }
    if (line.close)
        m_counted.FolderClosed(line.folder);
    if (line.error)
        std::rethrow_exception(line.error);
    if (line.file) {
        m_checks.CheckFile(line.path);
        m_counted.FileListed(line.folder, line.name());
    }
    if (!line.blank && !line.used && m_noteHandler)
        noteUnusedLine(line.text, lineNumber);
    if (line.countUnread && m_noteHandler)
        m_noteHandler(ManifestNote { NoteKind::CountNotRead, lineNumber, line.text.substr(0, kStopTextBytes) });
}

void ManifestReader::refuseLine(
    const std::string &lineText, const std::string &path, std::int64_t lineNumber, RowSubject::Check check)
{
    if (m_noteHandler)
        m_noteHandler(ManifestNote { NoteKind::OutsideRoot, lineNumber, lineText.substr(0, kStopTextBytes) });
    m_checks.RecordOutsideRoot(path, check);
}

namespace {

// A list line read ahead of its check.
struct ListLine {
    std::string text;
    std::string path; // the root prefix and the line's path below the root
    bool blank = false;
    bool outside = false; // an absolute path not below the root
    bool refused = false; // a confined reading refuses it: nothing is probed for it
    bool startsRun = false; // the first of lines in a row in one folder
    std::exception_ptr error; // reading this line failed
};

// The bytes of path before its name.
std::string_view folderOf(const std::string &path)
{
    const std::size_t cut = path.find_last_of("\\/");
    return std::string_view(path).substr(0, cut == std::string::npos ? 0 : cut);
}

} // namespace

void ManifestReader::CheckFileFromText(const std::string &CheckFileName, const std::string &filePath)
{
    m_lastStop.reset();
    const std::unique_ptr<TextStream> stream = m_fileSystem.OpenTextStream(CheckFileName);
    std::optional<ListPaths> forms;
    if (m_listPathForms)
        forms.emplace(filePath, m_fileSystem);
    bool outsideNoted = false;
    // Lines are read ahead of their checks as far as the stream holds them
    // or never waits for them, so that the file system is told how many
    // probes in a row go into each folder before the first of them: a list
    // of a folder's files is then answered from the folder's listing.
    std::vector<ListLine> ring(kLinesAhead + 1);
    std::size_t head = 0;
    std::size_t held = 0;
    bool readingAhead = true;
    struct Run {
        std::string folder;
        std::size_t lines = 0;
        std::size_t slot = 0; // its first line's place in the ring
        bool told = true;
    } run;
    const auto tell = [&] {
        if (!run.told && run.lines > 0)
            m_fileSystem.ProbesAhead(run.folder, run.lines);
        run.told = true;
    };
    const auto readInto = [&](ListLine &next, std::size_t slot) {
        next.error = nullptr;
        next.startsRun = false;
        next.refused = false;
        try {
            if (!stream->ReadLine(next.text))
                return false;
        } catch (...) {
            next.error = std::current_exception();
            return true;
        }
        next.blank = IsBlankLine(next.text);
        if (next.blank)
            return true;
        const std::string_view below = forms ? forms->BelowRoot(next.text, next.outside) : next.text;
        next.path.assign(filePath).append(below);
        // Refused before its folder is named to the file system.
        next.refused = m_confined && ReachesOutside(below);
        if (next.refused)
            return true;
        const std::string_view folder = folderOf(next.path);
        if (run.lines > 0 && folder == run.folder) {
            ++run.lines;
        } else {
            tell();
            run.folder.assign(folder);
            run.lines = 1;
            run.slot = slot;
            run.told = false;
            next.startsRun = true;
        }
        return true;
    };
    std::int64_t lineNumber = 0;
    const std::string *lineText = nullptr;
    // A list read in part gets a row that says so, as a manifest does, so
    // its rows never pass for the whole list; the error still passes out.
    try {
        while (!cancelRequested()) {
            ListLine &line = ring[head];
            lineText = &line.text;
            if (held == 0) {
                if (!readInto(line, head))
                    break;
                held = 1;
            }
            while (readingAhead && held < ring.size() && !line.error && !ring[(head + held - 1) % ring.size()].error
                && (stream->LineBuffered() || stream->NeverWaitsForInput())) {
                const std::size_t slot = (head + held) % ring.size();
                if (!readInto(ring[slot], slot)) {
                    readingAhead = false;
                    break;
                }
                ++held;
            }
            if (line.error)
                std::rethrow_exception(line.error);
            ++lineNumber;
            if (!line.blank) {
                if (line.refused) {
                    refuseLine(line.text, line.path, lineNumber, RowSubject::Check::ListLine);
                } else {
                    if (line.startsRun && run.slot == head)
                        tell();
                    if (line.outside && !outsideNoted && m_noteHandler) {
                        outsideNoted = true;
                        m_noteHandler(ManifestNote {
                            NoteKind::ListOutsideRoot, lineNumber, line.text.substr(0, kStopTextBytes) });
                    }
                    m_checks.CheckFile(line.path, RowSubject::Check::ListLine);
                }
            }
            if (line.text.capacity() > kStopTextBytes)
                std::string().swap(line.text);
            head = (head + 1) % ring.size();
            --held;
        }
    } catch (const LineTooLongError &) {
        ++lineNumber;
        m_lastStop = ManifestStop { StopReason::LineTooLong, lineNumber, lineText->substr(0, kStopTextBytes), {} };
        recordStop(CheckFileName, m_texts.linePrefix + std::to_string(lineNumber) + m_texts.lineSuffix);
        throw;
    } catch (const PlatformError &error) {
        m_lastStop = ManifestStop { StopReason::Unreadable, 0, {}, error.what() };
        recordStop(CheckFileName, m_texts.unreadable);
        throw;
    }
}

} // namespace tessarin
