/*
 * Turns each failed file count into an entry on a stack; leaving the folder pops it and gives the
 * ledger the counted names that no file line listed.
 */
#include "CountedFolders.h"

#include "UnlistedNames.h"

#include <optional>
#include <utility>

namespace tessarin {

void CountedFolders::CountChecked(const std::string &folder)
{
    if (std::optional<EntryChecks::CountMiss> miss = m_checks.TakeCountMiss())
        m_open.push_back(OpenCount { folder, std::move(*miss), {} });
}

void CountedFolders::LeaveInnermost()
{
    // Moved out first, because pop_back destroys the entry.
    OpenCount left = std::move(m_open.back());
    m_open.pop_back();
    const std::vector<std::string> unlisted = UnlistedNames(std::move(left.miss.names), left.listed, m_checks.search());
    m_ledger.CountedFolderLeft(
        left.miss.row, left.miss.rowText, RowSubject { RowSubject::Check::FileCount, left.miss.path, 0 }, unlisted);
}

} // namespace tessarin
