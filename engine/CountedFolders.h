#pragma once

#include "EntryChecks.h"
#include "ResultLedger.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The folders whose file count failed and that the reading is still inside:
// the names of their file lines, to tell which of their files none listed
// when the reading leaves them.
class CountedFolders {
public:
    CountedFolders(EntryChecks &checks, ResultLedger &ledger)
        : m_checks(checks)
        , m_ledger(ledger)
    {
    }

    // None open: the usual line has nothing to tell them.
    bool Empty() const noexcept { return m_open.empty(); }
    // Forgets every open folder, without a row.
    void Clear() noexcept { m_open.clear(); }

    // After the count of folder was checked: open while the reading is inside
    // it, when the count failed.
    void CountChecked(const std::string &folder);
    // A file line of folder: its name is listed, when folder is the innermost open one.
    void FileListed(const std::string &folder, std::string_view name)
    {
        if (!m_open.empty() && m_open.back().folder == folder) [[unlikely]]
            m_open.back().listed.emplace_back(name);
    }
    // The reading left folder: its row learns its unlisted files, when folder
    // is the innermost open one.
    void FolderClosed(const std::string &folder)
    {
        if (!m_open.empty() && m_open.back().folder == folder)
            LeaveInnermost();
    }
    // Leaves the innermost open folder; there must be one.
    void LeaveInnermost();

private:
    struct OpenCount {
        std::string folder;
        EntryChecks::CountMiss miss;
        std::vector<std::string> listed;
    };

    EntryChecks &m_checks;
    ResultLedger &m_ledger;
    std::vector<OpenCount> m_open;
};

} // namespace tessarin
