#pragma once

#include "GridCells.h"
#include "ResultRows.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The cells of a grid whose row 0 is a fixed header row, in a compact store
// (GridCells), no object per cell; the texts the views show are made as they
// ask for them. Views see rows 1.. as their rows 0.. and row 0 as the
// horizontal header, so the header stays in place while the rows scroll.
// Texts are bytes in the locale's character set, as the check engine writes them.
class FlexGridModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlexGridModel)

public:
    FlexGridModel(int cols, std::int32_t defaultRowHeight, QObject *parent = nullptr);

    // Rows of the grid, header row included.
    int Rows() const noexcept { return m_cells.Rows(); }
    int Cols() const noexcept { return m_cells.Cols(); }
    // A smaller count drops rows from the end; new rows start empty with
    // default colours and height. Callers keep rows at 1 or more.
    void SetRows(int rows);

    std::string_view Text(int row, int col) const { return m_cells.Text(row, col); }
    void SetText(int row, int col, std::string_view text);
    void SetBackColour(int row, int col, std::uint32_t colour);
    // Why a row failed, shown as its tooltip; only failed rows have one, so a
    // grid of passing rows holds nothing for it. "" when the row has none.
    const std::string &Reason(int row) const { return m_results.Reason(row); }
    void SetReason(int row, const FailureReason &reason);
    void NoteUnlisted(int row, const std::vector<std::string> &names);
    // The reasons and the copy rules of the rows.
    ResultRows &Results() noexcept { return m_results; }
    const ResultRows &Results() const noexcept { return m_results; }
    std::int32_t RowHeight(int row) const { return m_cells.RowHeight(row); }
    void SetRowHeight(int row, std::int32_t twips) { m_cells.SetRowHeight(row, twips); }
    // Rows whose height is not the default, by row.
    const std::map<int, std::int32_t> &OtherHeights() const noexcept { return m_cells.OtherHeights(); }

    // Between these the model keeps what it is given and tells its views
    // nothing; the end tells them once: one insertion of the rows added and
    // one change over the rows they already had. A run adds a row with four
    // calls, and telling each to the view and both headers cost more than
    // the checks. Views see the rows they were told of; removals are told
    // at once. Calls nest.
    void BeginBatch() noexcept { ++m_batchDepth; }
    void EndBatch();
    // The rows the views were told of, header row included; the first one
    // new to them.
    int RowsTold() const noexcept { return m_rowsTold; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // True when a change to the row is to be told now; in a batch it is
    // gathered for the batch's end, and a row not yet told needs nothing.
    bool tellNow(int row);
    void cellChanged(int row, int col, int role);
    QVariant cellData(int row, int col, int role) const;

    GridCells m_cells;
    int m_rowsTold; // rows the views know of, header row included
    int m_batchDepth = 0;
    int m_changedFirst = 0; // rows the views know of changed in a batch; none when last < first
    int m_changedLast = -1;
    void reasonChanged(int row);

    // Copied rows name native paths, a line each, as Qt's clipboard takes them.
    ResultRows m_results { { .nativePaths = true, .lineEnd = "\n" } };
};

} // namespace tessarin
