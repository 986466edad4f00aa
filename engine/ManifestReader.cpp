#include "ManifestReader.h"

#include "DigestLine.h"
#include "ListLineSource.h"
#include "ListPaths.h"
#include "LocaleEncoding.h"
#include "ManifestLineSource.h"
#include "PlatformError.h"
#include "Translate.h"
#include "Tuning.h"
#include "WildcardPattern.h"

#include <exception>
#include <optional>
#include <utility>

namespace tessarin {

using LineParser::FormatError;
using Tuning::kStopTextBytes;

ManifestReader::ManifestReader(
    EntryChecks &checks, ResultLedger &ledger, FileSystem &fileSystem, const EngineTexts &texts, ReadAheadHints *hints)
    : m_checks(checks)
    , m_ledger(ledger)
    , m_fileSystem(fileSystem)
    , m_hints(hints)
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
        why.message = FillText(Translate("{1} ({2})"), { Describe(m_lastStop->reason), detail });
    } else {
        why.message = LineMessage(m_lastStop->lineNumber, Describe(m_lastStop->reason), m_lastStop->detail);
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
    why.message = LineMessage(lineNumber, Describe(NoteKind::TooDeep));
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
    m_filePath = filePath;
    m_bytesNoted = 0;
    std::int64_t lineNumber = 0; // every line counts, empty ones too
    const std::string noText;
    const std::string *lineText = &noText; // the line being checked, for the stop
    // Outside the try, so the line a stop names outlives the unwinding; the
    // source, and any thread reading ahead, ends before the stream it reads
    // and the parse it fills lines with.
    ManifestParse parse(filePath, m_confined);
    std::unique_ptr<TextStream> stream;
    std::unique_ptr<LineSource<ParsedLine>> lines;
    try {
        stream = m_fileSystem.OpenTextStream(strFileXML);
        m_contentOn = static_cast<bool>(m_digestSource);
        if (m_contentOn)
            startContent(*stream);
        lines = ReadManifestLines(*stream, parse, m_hints);
        // Each line read and parsed (ahead of its checks), then checked.
        while (!cancelRequested()) {
            ParsedLine *line = lines->Next();
            if (line == nullptr)
                break;
            lineText = &line->text;
            if (line->readFailed) {
                checkPending();
                std::rethrow_exception(line->error);
            }
            ++lineNumber;
            if (m_contentOn)
                contentLine(*line, lineNumber);
            else
                checkLine(*line, lineNumber);
        }
        if (!cancelRequested())
            checkPending();
    } catch (const LineTooLongError &) {
        // The line being read counts, though it was never handed out.
        ++lineNumber;
        m_lastStop = ManifestStop { StopReason::LineTooLong, lineNumber, lineText->substr(0, kStopTextBytes), {} };
    } catch (const FormatError &error) {
        m_lastStop = ManifestStop { error.reason, lineNumber, lineText->substr(0, kStopTextBytes), error.detail };
    } catch (const PlatformError &error) {
        m_lastStop = ManifestStop { StopReason::Unreadable, 0, {}, error.what() };
    } catch (const std::exception &error) {
        // A failure after a file line was taken (its folder's names kept):
        // the file's row still comes before the stop, as it did when made at once.
        try {
            checkPending();
        } catch (const std::exception &) {
            // The stop below is all that can still be told.
        }
        m_lastStop
            = ManifestStop { StopReason::CheckFailed, lineNumber, lineText->substr(0, kStopTextBytes), error.what() };
    }
    lines.reset();
    endContent();
    // The end of the manifest leaves every folder still open.
    while (!m_counted.Empty() && !cancelRequested())
        m_counted.LeaveInnermost();
    m_counted.Clear();
    if (!m_lastStop)
        return;
    // The stop, recorded as the manifest's own row.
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
        m_noteHandler(ManifestNote { NoteKind::Utf8ByteOrderMark, lineNumber, text,
            FillText(Translate("the locale's character set is {1}"), { charset }) });
    switch (line.bytes) {
    case LineBytes::Utf16:
        if (once(NoteKind::Utf16))
            m_noteHandler(ManifestNote { NoteKind::Utf16, lineNumber, text,
                FillText(Translate("convert it: iconv -f UTF-16 -t {1} {2} > {3}; on Windows, save it in Notepad "
                                   "with the encoding ANSI"),
                    { charset, m_manifestPath, converted }) });
        break;
    case LineBytes::Undecoded:
        if (once(NoteKind::NotInCharset))
            m_noteHandler(ManifestNote { NoteKind::NotInCharset, lineNumber, text,
                FillText(Translate("the locale's character set is {1}; check under the locale the manifest was "
                                   "written in, or convert it: iconv -f ITS-CHARSET -t {1} {2} > {3}"),
                    { charset, m_manifestPath, converted }) });
        break;
    case LineBytes::Utf8:
        if (once(NoteKind::Utf8NotLocale))
            m_noteHandler(ManifestNote { NoteKind::Utf8NotLocale, lineNumber, text,
                FillText(NamesAreLocaleText()
                        ? Translate("the character set is {1}; save the manifest in it with iconv -f UTF-8 -t {1} {2} "
                                    "> {3} or in Notepad with the encoding ANSI, or save it in Notepad as \"UTF-8 "
                                    "with BOM\", which is then read as UTF-8")
                        : Translate("the character set is {1}; save the manifest in it with iconv -f UTF-8 -t {1} {2} "
                                    "> {3}"),
                    { charset, m_manifestPath, converted }) });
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

bool ManifestReader::isUsualFileLine(const ParsedLine &line) noexcept
{
    return line.file && !line.count && !line.close && !line.error && line.used && !line.countUnread && !line.tooDeep
        && !line.utf8Bom && line.bytes == LineBytes::Locale;
}

void ManifestReader::checkLine(const ParsedLine &line, std::int64_t lineNumber)
{
    // The usual line: a file in a folder whose count, if any, passed.
    if (isUsualFileLine(line) && m_counted.Empty()) {
        m_checks.CheckFile(line.path);
        return;
    }
    checkAnyLine(line, lineNumber);
}

void ManifestReader::startContent(TextStream &stream)
{
    m_pending = nullptr;
    m_afterDigest = m_afterRefusedFile = false;
    m_contentDone = {};
    m_preScan = stream.NeverWaitsForInput();
}

bool ManifestReader::contentRun()
{
    if (m_content)
        return true;
    // Made at the first digest line, so that a manifest without any costs
    // nothing more.
    ContentDigest *digest = m_digestSource();
    if (digest == nullptr)
        return false;
    m_content = std::make_unique<ContentRun>(*digest, m_cancelRequested, m_contentThreads, m_contentWaiting);
    // A regular file is read once more beside the check, so that its
    // files' contents are read ahead of their rows; a pipe cannot be, and
    // each file is then read as its row comes.
    if (!m_preScan)
        return true;
    try {
        m_content->PreScan(m_fileSystem.OpenTextStream(m_manifestPath), m_filePath, m_confined);
    } catch (const std::exception &) {
        // Opened once, it may still refuse a second time: each file is read as its row comes.
    }
    return true;
}

void ManifestReader::endContent()
{
    m_contentOn = false;
    m_pending = nullptr;
    if (!m_content)
        return;
    m_contentDone = m_content->Bytes();
    m_content.reset();
}

void ManifestReader::contentLine(const ParsedLine &line, std::int64_t lineNumber)
{
    // The usual line: a file line, which is never a digest line ("fileName"
    // stands where a digest line has "<?").
    if (isUsualFileLine(line) && m_counted.Empty()) {
        checkPending();
        m_afterDigest = m_afterRefusedFile = false;
        checkFile(line, lineNumber);
        return;
    }
    contentAnyLine(line, lineNumber);
}

void ManifestReader::contentAnyLine(const ParsedLine &line, std::int64_t lineNumber)
{
    // A digest line starts with "<?" or a blank.
    const std::string &text = line.text;
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t' || (text[0] == '<' && text.size() > 1 && text[1] == '?'))
        && DigestLine::IsDigestLine(text)) {
        digestLine(line, lineNumber);
        return;
    }
    checkPending();
    m_afterDigest = false;
    m_afterRefusedFile = line.outside && line.outsideFile;
    checkAnyLine(line, lineNumber);
}

void ManifestReader::checkFile(const ParsedLine &line, std::int64_t lineNumber)
{
    if (!m_contentOn) {
        m_checks.CheckFile(line.path);
        return;
    }
    // Whether it names one file is asked only once a digest line follows.
    // The line source keeps the line as it is until then: no copy of its path.
    m_pending = &line;
    m_pendingLine = lineNumber;
}

void ManifestReader::checkPending()
{
    if (m_pending == nullptr)
        return;
    m_checks.CheckFile(std::exchange(m_pending, nullptr)->path);
}

void ManifestReader::digestLine(const ParsedLine &line, std::int64_t lineNumber)
{
    const auto note = [&](NoteKind kind, std::string advice) {
        if (m_noteHandler)
            m_noteHandler(ManifestNote { kind, lineNumber, line.text.substr(0, kStopTextBytes), std::move(advice) });
    };
    const bool afterDigest = std::exchange(m_afterDigest, true);
    // A file line a confined reading refused has its ERROR row already, and
    // its file is not to be opened.
    if (std::exchange(m_afterRefusedFile, false))
        return;
    const bool namesOne = m_pending != nullptr && !HasWildcards(m_pending->name());
    if (!namesOne) {
        note(NoteKind::DigestMisplaced,
            m_pending != nullptr ? Translate("the file line before it is a pattern, which names no one file")
                : afterDigest    ? Translate("another digest line stands before it")
                                 : Translate("the line before it is no file line"));
        checkPending();
        return;
    }
    DigestLineReading reading = DigestLine::Read(line.text);
    if (reading.note)
        note(*reading.note, std::move(reading.advice));
    const std::string &path = std::exchange(m_pending, nullptr)->path;
    if (reading.expected.empty() || !contentRun()) {
        m_checks.CheckFile(path);
        return;
    }
    const std::int64_t fileLine = m_pendingLine;
    m_checks.CheckFileContent(path, [&] { return m_content->Result(fileLine, path, reading.expected); });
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
        checkFile(line, lineNumber);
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

void ManifestReader::CheckFileFromText(const std::string &CheckFileName, const std::string &filePath)
{
    m_lastStop.reset();
    const std::unique_ptr<TextStream> stream = m_fileSystem.OpenTextStream(CheckFileName);
    std::optional<ListPaths> forms;
    if (m_listPathForms)
        forms.emplace(filePath, m_fileSystem);
    bool outsideNoted = false;
    const std::unique_ptr<LineSource<ListLine>> lines
        = ReadListLines(*stream, forms ? &*forms : nullptr, filePath, m_confined, m_hints);
    std::int64_t lineNumber = 0;
    const std::string *lineText = nullptr;
    // A list read in part gets a row that says so, as a manifest does, so
    // its rows never pass for the whole list; the error still passes out.
    try {
        // Each line read (ahead of its check), then checked.
        while (!cancelRequested()) {
            ListLine *line = lines->Next();
            if (line == nullptr)
                break;
            lineText = &line->text;
            if (line->error)
                std::rethrow_exception(line->error);
            ++lineNumber;
            if (line->blank)
                continue;
            if (line->refused) {
                refuseLine(line->text, line->path, lineNumber, RowSubject::Check::ListLine);
                continue;
            }
            if (line->outside && !outsideNoted && m_noteHandler) {
                outsideNoted = true;
                m_noteHandler(
                    ManifestNote { NoteKind::ListOutsideRoot, lineNumber, line->text.substr(0, kStopTextBytes) });
            }
            m_checks.CheckFile(line->path, RowSubject::Check::ListLine);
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
