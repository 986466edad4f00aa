#pragma once

#include "ResultGrid.h"
#include "RowSink.h"

#include <string>

namespace tessarin {

// A grid that keeps no rows: each result row goes to the sink once its status
// cell is written (the ledger writes it last) and is forgotten.
class StreamingGrid final : public ResultGrid {
public:
    explicit StreamingGrid(RowSink &sink);

    std::int64_t Rows() const override { return m_rows; }
    void SetRows(std::int64_t rows) override;
    void SetRow(std::int64_t row) override { m_row = row; }
    void SetCol(std::int32_t col) override { m_col = col; }
    void SetRowHeight(std::int64_t, std::int32_t) override { }
    void SetColWidth(std::int32_t, std::int32_t) override { }
    void SetText(const std::string &text) override;
    void SetCellBackColor(std::uint32_t) override { }
    void AddResultRow(std::int64_t row, std::int32_t height, const std::string &path, const FailureReason *reason,
        std::uint32_t colour, const std::string &status, const RowSubject &subject) override;
    void SetRowReason(std::int64_t row, const FailureReason &reason) override;
    void SetRowSubject(std::int64_t row, const RowSubject &subject) override;
    void CountedFolderLeft(std::int64_t row, const std::string &rowText, const RowSubject &subject,
        const std::vector<std::string> &unlisted) override;

private:
    // A row the cell calls would not pass on, as they would take it; apart,
    // so that the usual row keeps a small frame.
    [[gnu::noinline]] void cellByCell(std::int64_t row, std::int32_t height, const std::string &path,
        const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject);
    void clearPending();

    RowSink &m_sink;
    std::int64_t m_rows = 2;
    std::int64_t m_row = 0;
    std::int32_t m_col = 0;
    std::string m_pendingPath; // column 0 of the row being written
    FailureReason m_pendingReason;
    bool m_hasReason = false;
    // Told cell by cell, the subject's path is copied; untold, the row is a
    // file at its text.
    RowSubject::Check m_pendingCheck = RowSubject::Check::File;
    std::string m_pendingSubjectPath;
    std::int64_t m_pendingLine = 0;
    bool m_hasSubject = false;
};

} // namespace tessarin
