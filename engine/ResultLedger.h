#pragma once

#include "ResultGrid.h"
#include "Status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

// The record of one run: the two counters and the grid rows, plus the root the
// entry checks cut from their paths. Results are never held in memory.
class ResultLedger {
public:
    static constexpr std::int32_t kResultRowHeight = 270;

    explicit ResultLedger(ResultGrid &grid);

    // Counts the result and appends its row. Throws OverflowError on a counter
    // at its limit; what happened before the throw stands. The reason of a
    // failed row, when given, goes to the grid beside it; the row is the same.
    // subject: what the row checked, for the grid beside the row.
    void AddResultRow(Status bOK, const std::string &strPath, const FailureReason *reason, const RowSubject &subject);
    // A row whose subject is a file at the row's path.
    void AddResultRow(Status bOK, const std::string &strPath, const FailureReason *reason = nullptr)
    {
        AddResultRow(bOK, strPath, reason, RowSubject { RowSubject::Check::File, strPath, 0 });
    }
    // The row last added (0 before the first).
    std::int64_t LastRow() const noexcept { return m_intOkCount + m_intErrorCount; }
    // See ResultGrid::CountedFolderLeft.
    void CountedFolderLeft(std::int64_t row, const std::string &rowText, const RowSubject &subject,
        const std::vector<std::string> &unlisted)
    {
        m_grid.CountedFolderLeft(row, rowText, subject, unlisted);
    }

    // Counters to 0 and the grid back to the header and one empty row.
    void StartRun();

    const std::string &strRootPath() const noexcept { return m_strRootPath; }
    void SetRootPath(const std::string &root);
    // The root's length in characters, which every relative path drops.
    std::size_t RootLength() const noexcept { return m_rootLength; }
    // True when the root is whole characters of a self-synchronising text
    // (UTF-8 or ASCII): a path that begins with its bytes then begins with
    // its characters, and cutting it needs no decoding.
    bool RootCutsByBytes() const noexcept { return m_rootCutsByBytes; }
    std::int64_t intOkCount() const noexcept { return m_intOkCount; }
    std::int64_t intErrorCount() const noexcept { return m_intErrorCount; }

private:
    ResultGrid &m_grid;
    std::string m_strRootPath;
    std::size_t m_rootLength = 0;
    bool m_rootCutsByBytes = true;
    std::int64_t m_intOkCount = 0;
    std::int64_t m_intErrorCount = 0;
};

// a + b, or OverflowError.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b);

// The whole path a row stands for, as the windows copy it: the root and the
// row's text joined by one "\", whatever separators each brings (a root
// ending in "\", a root-level row's "\\name"); the root alone for a row of
// the root itself. With no root a row's text is its whole path already.
std::string WholeRowPath(std::string_view root, std::string_view rowText);

} // namespace tessarin
