/*
 * Serves a grid's cells and per-row reasons to Qt views. Grid row 0 goes out as the horizontal
 * header, so grid row r is Qt row r - 1. Writes reach the store at once, but the views know only
 * the first m_rowsTold grid rows, header included. Inside a batch, added rows and changes to known
 * body rows are held back until the outermost EndBatch announces them.
 */
#include "FlexGridModel.h"

#include "ColourValue.h"
#include "EngineText.h"
#include "ReadableColours.h"

#include <algorithm>

namespace tessarin {

FlexGridModel::FlexGridModel(int cols, std::int32_t defaultRowHeight, QObject *parent)
    : QAbstractTableModel(parent)
    , m_cells(cols, defaultRowHeight)
    , m_rowsTold(1)
{
    // The header row exists from the start, which rowCount reports as zero body rows.
    m_cells.Resize(1);
}

void FlexGridModel::SetRows(int rows)
{
    if (rows == Rows())
        return;
    if (rows < Rows()) {
        // Rows added during a batch can go without a signal if the views never heard of them.
        // Shrinking from 10 told rows to 4 removes Qt rows 3 to 8, which are grid rows 4 to 9.
        const bool told = rows < m_rowsTold;
        if (told)
            beginRemoveRows({}, rows - 1, m_rowsTold - 2);
        m_results.KeepRows(rows);
        m_cells.Resize(rows);
        if (told) {
            m_rowsTold = rows;
            // Pending changes must not point at removed rows. If all of them were removed, the
            // range ends before it starts and counts as empty.
            m_changedLast = std::min(m_changedLast, rows - 1);
            endRemoveRows();
        }
        return;
    }
    // One row at a time is the common case (the ledger grows the grid per
    // result); the store grows by blocks, amortised constant.
    if (m_batchDepth > 0) {
        m_cells.Resize(rows);
        return;
    }
    // Outside a batch the views know every row, so growing from 1 to 4 inserts Qt rows 0 to 2.
    beginInsertRows({}, Rows() - 1, rows - 2);
    m_cells.Resize(rows);
    m_rowsTold = rows;
    endInsertRows();
}

void FlexGridModel::EndBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    // Changes go out before the insertion, while the recorded rows still lie within what the views
    // know. The range is cleared before the signal is emitted.
    if (m_changedFirst <= m_changedLast) {
        const int first = m_changedFirst;
        const int last = m_changedLast;
        m_changedFirst = 0;
        m_changedLast = -1;
        Q_EMIT dataChanged(index(first - 1, 0), index(last - 1, Cols() - 1));
    }
    if (Rows() > m_rowsTold) {
        // rowCount follows m_rowsTold, so the count moves between the begin and end calls although
        // the cells are already stored.
        beginInsertRows({}, m_rowsTold - 1, Rows() - 2);
        m_rowsTold = Rows();
        endInsertRows();
    }
}

void FlexGridModel::SetText(int row, int col, std::string_view text)
{
    m_cells.SetText(row, col, text);
    cellChanged(row, col, Qt::DisplayRole);
}

void FlexGridModel::SetReason(int row, const FailureReason &reason)
{
    m_results.SetReason(row, reason);
    reasonChanged(row);
}

void FlexGridModel::NoteUnlisted(int row, const std::vector<std::string> &names)
{
    m_results.NoteUnlisted(row, names);
    reasonChanged(row);
}

void FlexGridModel::reasonChanged(int row)
{
    // A reason belongs to the whole row, so its tooltip changes in every column.
    if (row > 0 && tellNow(row))
        Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, Cols() - 1), { Qt::ToolTipRole });
}

void FlexGridModel::SetBackColour(int row, int col, std::uint32_t colour)
{
    m_cells.SetBackColour(row, col, colour & 0x00FFFFFFu);
    cellChanged(row, col, Qt::BackgroundRole);
}

// Returns true if the caller should signal now. In a batch it instead widens one range: changes to
// rows 5 and 9 are later announced as 5 to 9, untouched rows between them included.
bool FlexGridModel::tellNow(int row)
{
    if (row >= m_rowsTold)
        return false; // the views learn of it with the row
    if (m_batchDepth == 0)
        return true;
    if (m_changedFirst > m_changedLast) {
        m_changedFirst = row;
        m_changedLast = row;
    } else {
        m_changedFirst = std::min(m_changedFirst, row);
        m_changedLast = std::max(m_changedLast, row);
    }
    return false;
}

void FlexGridModel::cellChanged(int row, int col, int role)
{
    // The header has its own signal and is announced at once, even during a batch.
    if (row == 0) {
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    if (!tellNow(row))
        return;
    const QModelIndex changed = index(row - 1, col);
    // The text colour goes with the background.
    if (role == Qt::BackgroundRole)
        Q_EMIT dataChanged(changed, changed, { role, Qt::ForegroundRole });
    else
        Q_EMIT dataChanged(changed, changed, { role });
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowsTold - 1;
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Cols();
}

// Takes grid rows, so header and body share one lookup. An empty result leaves the choice to the
// view's defaults.
QVariant FlexGridModel::cellData(int row, int col, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return ToWindowText(m_cells.Text(row, col));
    case Qt::BackgroundRole: {
        const std::uint32_t back = m_cells.BackColour(row, col);
        if (back == GridCells::kDefaultColour)
            return {};
        return ColourFromValue(back);
    }
    case Qt::ForegroundRole: {
        // A cell whose background is set gets its text colour with it: the
        // theme's text colour may be as light as the white of an OK cell.
        const std::uint32_t back = m_cells.BackColour(row, col);
        if (back == GridCells::kDefaultColour)
            return {};
        return ColourFromValue(forms::TextColourOn(back));
    }
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const std::string &reason = Reason(row);
        if (reason.empty())
            return {};
        return ToWindowText(reason);
    }
    default:
        return {};
    }
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return cellData(index.row() + 1, index.column(), role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= Cols())
        return {};
    return cellData(0, section, role);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tessarin
