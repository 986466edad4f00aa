/*
 * Turns grid calls into sink rows, either in one step through AddResultRow or cell by cell, where
 * a text in column 0 is held until a text in another column completes the row. A reason set
 * beforehand goes with a row that is not OK. Path and reason are dropped after each row, so that
 * neither reaches the next one.
 */
#include "StreamingGrid.h"

namespace tessarin {

namespace {

bool isOkText(const std::string &text)
{
    return text.size() == 2 && text[0] == 'O' && text[1] == 'K';
}

} // namespace

StreamingGrid::StreamingGrid(RowSink &sink)
    : m_sink(sink)
{
}

void StreamingGrid::SetRows(std::int64_t rows)
{
    m_rows = rows;
    m_pendingPath.clear();
    m_hasReason = false;
}

void StreamingGrid::SetRowReason(std::int64_t, const FailureReason &reason)
{
    m_pendingReason = reason;
    m_hasReason = true;
}

void StreamingGrid::NoteUnlisted(std::int64_t, const std::string &rowText, const std::vector<std::string> &names)
{
    m_sink.Unlisted(rowText, names);
}

// The row goes to the sink as the cell by cell calls would send it, with no
// copy of its path held meanwhile.
void StreamingGrid::AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status)
{
    // SetText drops texts for rows below 1, so such a row must not reach the sink from here
    // either.
    if (row < 1) [[unlikely]] {
        cellByCell(row, height, path, reason, colour, status);
        return;
    }
    // Rows are counted from 0, so adding row 5 makes 6 rows.
    m_rows = row + 1;
    m_row = row;
    m_col = 1;
    m_pendingPath.clear();
    m_hasReason = false;
    const bool ok = isOkText(status);
    m_sink.Row(ok, status, path, ok ? nullptr : reason);
}

void StreamingGrid::cellByCell(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status)
{
    // The qualified name picks the base's version; a plain call would come back to the override
    // above and never end.
    ResultGrid::AddResultRow(row, height, path, reason, colour, status);
}

void StreamingGrid::SetText(const std::string &text)
{
    if (m_row < 1)
        return;
    if (m_col == 0) {
        m_pendingPath = text;
        return;
    }
    const bool ok = isOkText(text);
    m_sink.Row(ok, text, m_pendingPath, !ok && m_hasReason ? &m_pendingReason : nullptr);
    m_pendingPath.clear();
    m_hasReason = false;
}

} // namespace tessarin
