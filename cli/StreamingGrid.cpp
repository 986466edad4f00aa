#include "StreamingGrid.h"

namespace tessarin {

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

void StreamingGrid::SetText(const std::string &text)
{
    if (m_row < 1)
        return;
    if (m_col == 0) {
        m_pendingPath = text;
        return;
    }
    const bool ok = text.size() == 2 && text[0] == 'O' && text[1] == 'K';
    m_sink.Row(ok, text, m_pendingPath, !ok && m_hasReason ? &m_pendingReason : nullptr);
    m_pendingPath.clear();
    m_hasReason = false;
}

} // namespace tessarin
