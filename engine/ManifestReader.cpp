#include "ManifestReader.h"

#include "CharText.h"
#include "ManifestCount.h"
#include "PlatformError.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <exception>

namespace tessarin {

namespace {

// A line that does not fit the format: ends the reading.
struct FormatError
{
    StopReason reason;
};

constexpr std::int32_t kMaxPosition = 32767; // name quote positions are 16-bit
constexpr std::size_t kStopTextBytes = 4096;  // of the line kept for diagnostics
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
        throw FormatError{StopReason::PositionOverflow};
}

} // namespace

bool IsBlankLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

ManifestReader::ManifestReader(EntryChecks &checks, ResultLedger &ledger, FileSystem &fileSystem, const EngineTexts &texts)
    : m_checks(checks)
    , m_ledger(ledger)
    , m_fileSystem(fileSystem)
    , m_texts(texts)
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
        m_ledger.AddResultRow(kStatusFalse, strFileXML + suffix, &why);
    } catch (const std::exception &) {
        // Nothing more can be recorded; the reading ends all the same.
    }
}

void ManifestReader::CheckFileFromXML(const std::string &strFileXML, const std::string &filePath)
{
    m_lastStop.reset();
    m_openCounts.clear();
    m_filePathFolder = 0;
    std::int64_t lineNumber = 0; // every line counts, empty ones too
    std::string lineText;
    try {
        const std::unique_ptr<TextStream> stream = m_fileSystem.OpenTextStream(strFileXML);
        std::string currentFolder;
        // Lines read ahead of their checks, so that the file system can list
        // their counted folders meanwhile: only lines the stream holds
        // already, so reading ahead never waits for input nor fails. A ring
        // whose strings keep their buffers from line to line.
        std::vector<std::string> ahead;
        std::size_t aheadFirst = 0;
        std::size_t aheadCount = 0;
        std::string aheadFolder;
        bool readingAhead = m_fileSystem.ListsAhead();
        const auto nameAhead = [&](const std::string &line) {
            if (IsBlankLine(line))
                return;
            try {
                handleLine(line, aheadFolder, filePath, LineUse::Ahead);
            } catch (const FormatError &) {
                readingAhead = false; // the checks stop at this line too
            } catch (const std::exception &) {
                readingAhead = false;
            }
        };
        while (!cancelRequested()) {
            if (aheadCount == 0) {
                if (!stream->ReadLine(lineText))
                    break;
                if (readingAhead)
                    nameAhead(lineText);
            } else {
                lineText.swap(ahead[aheadFirst]);
                // A long line's buffer, swapped into the ring, is not kept there.
                if (ahead[aheadFirst].capacity() > kStopTextBytes)
                    std::string().swap(ahead[aheadFirst]);
                aheadFirst = (aheadFirst + 1) % ahead.size();
                --aheadCount;
            }
            ++lineNumber;
            while (readingAhead && aheadCount < kLinesAhead && stream->LineBuffered()) {
                if (ahead.empty())
                    ahead.resize(kLinesAhead);
                std::string &next = ahead[(aheadFirst + aheadCount) % ahead.size()];
                stream->ReadLine(next);
                ++aheadCount;
                nameAhead(next);
            }
            if (!IsBlankLine(lineText) && !handleLine(lineText, currentFolder, filePath, LineUse::Check) && m_noteHandler)
                noteUnusedLine(lineText, lineNumber);
        }
    } catch (const LineTooLongError &) {
        // The line being read counts, though it was never handed out.
        ++lineNumber;
        m_lastStop = ManifestStop{StopReason::LineTooLong, lineNumber, lineText.substr(0, kStopTextBytes), {}};
    } catch (const FormatError &error) {
        m_lastStop = ManifestStop{error.reason, lineNumber, lineText.substr(0, kStopTextBytes), {}};
    } catch (const PlatformError &error) {
        m_lastStop = ManifestStop{StopReason::Unreadable, 0, {}, error.what()};
    } catch (const std::exception &error) {
        m_lastStop = ManifestStop{StopReason::CheckFailed, lineNumber, lineText.substr(0, kStopTextBytes), error.what()};
    }
    // The end of the manifest leaves every folder still open.
    while (!m_openCounts.empty() && !cancelRequested())
        leaveCountedFolder();
    m_openCounts.clear();
    if (!m_lastStop)
        return;
    if (m_lastStop->reason == StopReason::Unreadable)
        recordStop(strFileXML, m_texts.unreadable);
    else
        recordStop(strFileXML, m_texts.linePrefix + std::to_string(lineNumber) + m_texts.lineSuffix);
}

void ManifestReader::noteUnusedLine(const std::string &line, std::int64_t lineNumber) const
{
    NoteKind kind {};
    if (ClassifyUnusedLine(line, kind))
        m_noteHandler(ManifestNote { kind, lineNumber, line.substr(0, kStopTextBytes) });
}

void ManifestReader::leaveCountedFolder()
{
    OpenCount &open = m_openCounts.back();
    std::vector<std::string> unlisted;
    for (std::string &name : open.miss.names) {
        bool listed = false;
        for (const std::string &line : open.listed) {
            if (line == name || (HasWildcards(line) && WildcardMatch(line, name))) {
                listed = true;
                break;
            }
        }
        if (!listed)
            unlisted.push_back(std::move(name));
    }
    // Listing order differs from one file system to the next.
    std::sort(unlisted.begin(), unlisted.end());
    const OpenCount left = std::move(open);
    m_openCounts.pop_back();
    if (!unlisted.empty())
        m_ledger.NoteUnlisted(left.miss.row, left.miss.rowText, unlisted);
}

void ManifestReader::checkFileLine(std::string_view name, const std::string &currentFolder, const std::string &filePath)
{
    // One buffer for every file line's path: its capacity outlives the line,
    // and the root and folder at its start are written once per folder.
    std::string &path = m_filePath;
    if (m_filePathFolder == 0) {
        path.assign(filePath).append(currentFolder).append("\\");
        m_filePathFolder = path.size();
    } else {
        path.resize(m_filePathFolder);
    }
    path.append(name);
    m_checks.CheckFile(path);
    if (!m_openCounts.empty() && m_openCounts.back().folder == currentFolder) [[unlikely]]
        m_openCounts.back().listed.emplace_back(name);
}

bool ManifestReader::handleLine(
    const std::string &line, std::string &currentFolder, const std::string &filePath, LineUse use)
{
    if (isPlainFileLine(line)) {
        // Neither a folder line nor a closing one: only a check to make.
        if (use == LineUse::Check)
            checkFileLine(std::string_view(line).substr(10, line.size() - 21), currentFolder, filePath);
        return use == LineUse::Check;
    }
    bool used = false;
    const CharText text(line);
    const auto length = static_cast<std::int64_t>(text.size());

    // Folder-open line: "<FolerName" at the first "<", the name between the
    // first two quotes, the count between the last single quotes.
    const std::size_t angle = text.find(U'<');
    if (angle == CharText::npos)
        throw FormatError{StopReason::NoAngleBracket};
    if (text.equalsIgnoringCase(angle, U"<FolerName")) {
        used = true;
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
            throw FormatError{StopReason::NameQuoteMissing};
        const std::string_view name = text.slice(static_cast<std::size_t>(q1), static_cast<std::size_t>(nameLength));
        m_filePathFolder = 0;
        if (currentFolder.empty())
            currentFolder.assign(name);
        else
            currentFolder.append("\\").append(name);

        const std::int32_t b = inStrRev(text, length - 3, U'\'');
        if (b != 0) {
            const std::int32_t c = inStrRev(text, length, U'\'');
            const std::int64_t countLength = static_cast<std::int64_t>(c) - b - 1;
            if (countLength < 0)
                throw FormatError{StopReason::CountQuoteMissing};
            std::int16_t expected = 0;
            switch (ParseCount(text.slice(static_cast<std::size_t>(b), static_cast<std::size_t>(countLength)), expected)) {
            case CountParse::NotANumber:
                throw FormatError{StopReason::CountNotANumber};
            case CountParse::OutOfRange:
                throw FormatError{StopReason::CountOutOfRange};
            case CountParse::Ok:
                break;
            }
            if (use == LineUse::Ahead) {
                m_fileSystem.ListAhead(filePath + currentFolder);
            } else {
                m_checks.CheckFileCount(filePath + currentFolder, expected);
                if (std::optional<EntryChecks::CountMiss> miss = m_checks.TakeCountMiss())
                    m_openCounts.push_back(OpenCount { currentFolder, std::move(*miss), {} });
            }
        }
    }

    // Folder-close line: exactly "</folerName>"; leaves the innermost folder,
    // and closing a top-level folder returns to the root.
    if (length == 12 && text.equalsIgnoringCase(0, U"</folerName>")) {
        used = true;
        if (use == LineUse::Check && !m_openCounts.empty() && m_openCounts.back().folder == currentFolder)
            leaveCountedFolder();
        m_filePathFolder = 0;
        const CharText folder(currentFolder);
        const std::size_t cut = folder.rfind(U'\\', folder.size());
        currentFolder.resize(cut == CharText::npos ? 0 : folder.slice(0, cut).size());
    }

    // File line: "fileName" in characters 2 to 9; the name is cut by position.
    if (use == LineUse::Check && text.equalsIgnoringCase(1, U"fileName")) {
        if (length < 21)
            throw FormatError{StopReason::FileLineTooShort};
        checkFileLine(text.slice(10, static_cast<std::size_t>(length - 21)), currentFolder, filePath);
        return true;
    }
    return used;
}

void ManifestReader::CheckFileFromText(const std::string &CheckFileName, const std::string &filePath)
{
    const std::unique_ptr<TextStream> stream = m_fileSystem.OpenTextStream(CheckFileName);
    std::string line;
    while (!cancelRequested() && stream->ReadLine(line)) {
        if (!IsBlankLine(line))
            m_checks.CheckFile(filePath + line);
    }
}

} // namespace tessarin
