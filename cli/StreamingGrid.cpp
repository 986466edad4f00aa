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
}

void StreamingGrid::SetText(const std::string &text)
{
    if (m_row < 1)
        return;
    if (m_col == 0) {
        m_pendingPath = text;
        return;
    }
    m_sink.Row(text == "OK", text, m_pendingPath);
    m_pendingPath.clear();
}

} // namespace tessarin
