#pragma once

#include "ResultGrid.h"
#include "ResultLedger.h"
#include "ResultRows.h"

#include <QTableView>
#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

class FlexGridModel;

// The result grid control: a table view over a model of compact cells, with
// the operations the check engine and the window's load handler use. Row 0 is
// the fixed header row, drawn in button colours above the scrolling rows;
// there are no fixed columns. Sizes are in twips, colours 0x00BBGGRR.
// An operation on a row or column outside the grid throws InvalidArgumentError.
class FlexGrid final : public QTableView, public ResultGrid {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlexGrid)

public:
    // The height every row starts with: the result rows' height, so that a
    // grid of results needs no per-row sizes in the view.
    static constexpr std::int32_t kDefaultRowHeight = ResultLedger::kResultRowHeight;
    static constexpr std::int32_t kDefaultColWidth = 960;

    FlexGrid(int cols, int rows, QWidget *parent = nullptr);
    ~FlexGrid() override;

    std::int64_t Rows() const override;
    void SetRows(std::int64_t rows) override;
    void SetRow(std::int64_t row) override;
    void SetCol(std::int32_t col) override;
    void SetRowHeight(std::int64_t row, std::int32_t twips) override;
    void SetColWidth(std::int32_t col, std::int32_t twips) override;
    void SetText(const std::string &text) override;
    void SetCellBackColor(std::uint32_t colour) override;
    void SetRowReason(std::int64_t row, const FailureReason &reason) override;
    void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names) override;

    // For the length of a scope, the grid keeps what it is given and tells
    // its view once, at the end (see FlexGridModel::BeginBatch). A check run
    // never returns to the event loop before its summary, so nothing shows
    // rows arriving one by one anyway.
    class Batch {
    public:
        explicit Batch(FlexGrid &grid);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        FlexGrid &m_grid;
    };

    // The folder row texts are relative to, so that copied rows name whole
    // paths; set by the window at each run.
    void SetCopyRoot(std::string root);
    // The rows' reasons and the rules their copies follow.
    ResultRows &Results() noexcept;
    // Selects the next (or previous) ERROR row after (before) the current one,
    // wrapping round, scrolls to it, takes the focus (so that Ctrl+C copies
    // that row) and shows its reason; false when none.
    bool SelectError(bool forward);
    // "STATUS<TAB>path" per selected row, paths whole and native, in row order.
    QString SelectedRowsText() const;
    // "ERROR<TAB>path<TAB>reason" per ERROR row.
    QString ErrorRowsText() const;
    // Row text joined to the copy root, in the platform's form.
    std::string FullPath(int row) const;
    int Cols() const;
    // The current cell, which SetText and SetCellBackColor write.
    std::int64_t Row() const noexcept { return m_row; }
    std::int32_t Col() const noexcept { return m_col; }
    std::string TextMatrix(std::int64_t row, std::int32_t col) const;
    std::int32_t RowHeight(std::int64_t row) const;
    std::int32_t ColWidth(std::int32_t col) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void endBatch();
    int checkedRow(std::int64_t row) const;
    int checkedCol(std::int32_t col) const;

    ResultRows::CellText cellText() const;
    void copySelectedRows() const;
    void copyErrorRows() const;

    FlexGridModel *m_model;
    std::vector<std::int32_t> m_colWidths; // twips
    int m_row = 0;
    int m_col = 0;
};

} // namespace tessarin
