/*
 * Prints a row as its text, a tab and its path: the path, set in column 0, waits in m_pendingPath
 * until another column is set.
 */
#include "PrintingGrid.h"

namespace tessarin {

PrintingGrid::PrintingGrid(std::FILE *out)
    : m_out(out)
{
}

void PrintingGrid::SetRows(std::int64_t rows)
{
    m_rows = rows;
    m_pendingPath.clear();
}

void PrintingGrid::SetText(const std::string &text)
{
    if (m_row < 1)
        return;
    if (m_col == 0) {
        m_pendingPath = text;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), m_out);
    std::fputc('\t', m_out);
    std::fwrite(m_pendingPath.data(), 1, m_pendingPath.size(), m_out);
    std::fputc('\n', m_out);
    m_pendingPath.clear();
}

} // namespace tessarin
