/*
 * Turns the grid calls for a result row into one call to the sink. A row arrives whole through
 * AddResultRow, or cell by cell, its path, reason and subject waiting in the pending fields until
 * the status text sends them on. SetRows clears those fields, so it has to come before them.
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
    clearPending();
}

void StreamingGrid::clearPending()
{
    m_pendingPath.clear();
    m_hasReason = false;
    m_hasSubject = false;
}

void StreamingGrid::SetRowReason(std::int64_t, const FailureReason &reason)
{
    // The row number is ignored: the reason goes with whichever row is pending, so it must arrive
    // before that row's status.
    m_pendingReason = reason;
    m_hasReason = true;
}

void StreamingGrid::SetRowSubject(std::int64_t, const RowSubject &subject)
{
    m_pendingCheck = subject.check;
    m_pendingSubjectPath.assign(subject.path);
    m_pendingLine = subject.line;
    m_hasSubject = true;
}

void StreamingGrid::CountedFolderLeft(
    std::int64_t, const std::string &rowText, const RowSubject &subject, const std::vector<std::string> &unlisted)
{
    m_sink.Unlisted(rowText, subject, unlisted);
}

// The row goes to the sink as the cell by cell calls would send it, with no
// copy of its path held meanwhile.
void StreamingGrid::AddResultRow(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject)
{
    if (row < 1) [[unlikely]] {
        cellByCell(row, height, path, reason, colour, status, subject);
        return;
    }
    m_rows = row + 1;
    m_row = row;
    m_col = 1;
    clearPending();
    const bool ok = isOkText(status);
    m_sink.Row(ok, status, path, ok ? nullptr : reason, subject);
}

void StreamingGrid::cellByCell(std::int64_t row, std::int32_t height, const std::string &path,
    const FailureReason *reason, std::uint32_t colour, const std::string &status, const RowSubject &subject)
{
    // Named with its class so that the base version runs; a plain call would come back to the
    // override and, for a row below 1, recurse without end.
    ResultGrid::AddResultRow(row, height, path, reason, colour, status, subject);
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
    const RowSubject subject = m_hasSubject ? RowSubject { m_pendingCheck, m_pendingSubjectPath, m_pendingLine }
                                            : RowSubject { RowSubject::Check::File, m_pendingPath, 0 };
    m_sink.Row(ok, text, m_pendingPath, !ok && m_hasReason ? &m_pendingReason : nullptr, subject);
    // Cleared only after Row returns, which was handed a view of m_pendingPath; a reason left set
    // would attach to the next failed row.
    clearPending();
}

} // namespace tessarin
