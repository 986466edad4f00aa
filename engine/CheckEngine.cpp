/*
 * Runs a check by preparing the ledger, letting the reader record its rows there and then making
 * the summary from the counters. startRun has to come before the reading, because the reader is
 * given the ledger's root path. Notes from the reader pass through one lambda that serves both the
 * caller's handler and the notes gathered for the no-check row.
 */
#include "CheckEngine.h"

namespace tessarin {

CheckEngine::CheckEngine(
    ResultGrid &grid, FileSystem &fileSystem, DirectorySearch &search, RunMemory *runMemory, ReadAheadHints *hints)
    : m_ledger(grid)
    , m_checks(m_ledger, fileSystem, search, m_texts)
    , m_reader(m_checks, m_ledger, fileSystem, m_texts, hints)
    , m_runMemory(runMemory)
{
}

void CheckEngine::startRun(const std::string &pathText)
{
    m_ledger.StartRun();
    if (!pathText.empty())
        m_ledger.SetRootPath(pathText);
}

void CheckEngine::SetNoteHandler(std::function<void(const ManifestNote &)> handler)
{
    m_noteHandler = std::move(handler);
    installNoteHandler();
}

void CheckEngine::SetNoCheckRow(bool on)
{
    m_noCheckRow = on;
    installNoteHandler();
}

// Called whenever either setting changes, so that the reader has a handler just while something
// uses the notes.
void CheckEngine::installNoteHandler()
{
    // Unset, the reader does not look at its unused lines at all.
    if (!m_noteHandler && !m_noCheckRow) {
        m_reader.SetNoteHandler(nullptr);
        return;
    }
    m_reader.SetNoteHandler([this](const ManifestNote &note) {
        if (m_noCheckRow)
            m_notesSeen.Add(note);
        if (m_noteHandler)
            m_noteHandler(note);
    });
}

RunSummary CheckEngine::Run(const std::string &pathText, const std::string &xmlText)
{
    const RunMemoryScope scope(m_runMemory);
    startRun(pathText);
    m_notesSeen.Clear();
    if (!xmlText.empty()) {
        m_reader.CheckFileFromXML(xmlText, m_ledger.strRootPath() + "\\");
        // Looked at after the reading: a manifest that recorded any row, even an ERROR one, gets
        // no second row here.
        if (m_noCheckRow && m_ledger.LastRow() == 0)
            recordNoCheck(xmlText);
    }
    return Summary();
}

void CheckEngine::recordNoCheck(const std::string &xmlText)
{
    FailureReason why;
    why.kind = FailureReason::Kind::NoCheck;
    why.message = m_notesSeen.NoCheckReason();
    m_ledger.AddResultRow(
        kStatusFalse, xmlText + m_texts.noChecks, &why, RowSubject { RowSubject::Check::Manifest, xmlText, 0 });
}

void CheckEngine::RunList(const std::string &pathText, const std::string &listPath)
{
    // A local, so it is also destroyed when an error of the reader passes out.
    const RunMemoryScope scope(m_runMemory);
    startRun(pathText);
    m_reader.CheckFileFromText(listPath, m_ledger.strRootPath() + "\\");
}

RunSummary CheckEngine::Summary() const
{
    const std::int64_t ok = m_ledger.intOkCount();
    const std::int64_t errors = m_ledger.intErrorCount();
    RunSummary summary;
    // The total line depends on the OK counter, not on the total.
    if (ok > 0)
        summary.text = m_texts.totalPrefix + std::to_string(CheckedAdd(ok, errors));
    // With 3 OK and 2 errors the text is the total 5, a carriage return and the errors part with
    // 2; with no OK row it begins with the carriage return.
    if (errors > 0) {
        summary.red = true;
        summary.text += '\r' + m_texts.errorsPrefix + std::to_string(errors) + m_texts.errorsSuffix;
    }
    return summary;
}

} // namespace tessarin
