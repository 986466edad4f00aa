/*
 * Carries a run from start to summary: startRun prepares the ledger and the root, a reader works
 * through the manifest or list, and Summary reads the ledger's counters. The memory scope spans
 * both kinds of run.
 */
#include "CheckEngine.h"

namespace tessarin {

// m_texts is missing from this list but declared first in the class, so it is built before the
// members that refer to it.
CheckEngine::CheckEngine(ResultGrid &grid, FileSystem &fileSystem, DirectorySearch &search, RunMemory *runMemory)
    : m_ledger(grid)
    , m_checks(m_ledger, fileSystem, search, m_texts)
    , m_reader(m_checks, m_ledger, fileSystem, m_texts)
    , m_runMemory(runMemory)
{
}

void CheckEngine::startRun(const std::string &pathText)
{
    m_ledger.StartRun();
    if (!pathText.empty())
        m_ledger.SetRootPath(pathText);
}

RunSummary CheckEngine::Run(const std::string &pathText, const std::string &xmlText)
{
    const RunMemoryScope scope(m_runMemory);
    startRun(pathText);
    if (!xmlText.empty())
        m_reader.CheckFileFromXML(xmlText, m_ledger.strRootPath() + "\\");
    return Summary();
}

void CheckEngine::RunList(const std::string &pathText, const std::string &listPath)
{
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
    if (errors > 0) {
        summary.red = true;
        // 3 OK and 2 errors give a total of 5, then the errors line; 0 OK and 2 errors give a text
        // that begins with the carriage return.
        summary.text += '\r' + m_texts.errorsPrefix + std::to_string(errors) + m_texts.errorsSuffix;
    }
    return summary;
}

} // namespace tessarin
