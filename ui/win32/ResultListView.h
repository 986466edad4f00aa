#pragma once

#include "FormDescription.h"
#include "GridCells.h"
#include "ResultGrid.h"
#include "ResultRows.h"
#include "Win32Api.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin::win32 {

// The result grid as a virtual list view in report mode: the cells live in
// the compact store both grids share (GridCells) and the control asks for
// the ones it shows, so a run of 32,766 rows makes no window and no item per
// row. Row 0 is the header row,
// shown as the control's column headers; rows 1.. are its items 0.. Status
// colours are painted by custom drawing. Sizes are in twips, colours
// 0x00BBGGRR, texts in the ANSI code page as the engine writes them.
// An operation on a row or column outside the grid throws InvalidArgumentError.
class ResultListView final : public ResultGrid {
public:
    ResultListView(HWND parent, int id, const forms::GridDescription &design);
    ~ResultListView() override;
    ResultListView(const ResultListView &) = delete;
    ResultListView &operator=(const ResultListView &) = delete;

    HWND hwnd() const noexcept { return m_list; }

    std::int64_t Rows() const override { return m_cells.Rows(); }
    void SetRows(std::int64_t rows) override;
    void SetRow(std::int64_t row) override;
    void SetCol(std::int32_t col) override;
    void SetRowHeight(std::int64_t row, std::int32_t twips) override;
    void SetColWidth(std::int32_t col, std::int32_t twips) override;
    void SetText(const std::string &text) override;
    void SetCellBackColor(std::uint32_t colour) override;
    void SetRowReason(std::int64_t row, const FailureReason &reason) override;
    void NoteUnlisted(std::int64_t row, const std::string &rowText, const std::vector<std::string> &names) override;

    int Cols() const noexcept { return m_cols; }
    std::int64_t Row() const noexcept { return m_row; }
    std::int32_t Col() const noexcept { return m_col; }
    std::string TextMatrix(std::int64_t row, std::int32_t col) const;
    // forms::kDefaultColour for a cell whose colour was never set.
    std::uint32_t CellBackColor(std::int64_t row, std::int32_t col) const;
    std::int32_t RowHeight(std::int64_t row) const;
    std::int32_t ColWidth(std::int32_t col) const;

    // Lays the control out again at the window's density.
    void SetDpi(int dpi);
    // The parent hands on the control's notifications; true when handled.
    bool HandleNotify(const NMHDR &header, LRESULT &result);
    // Why a row failed ("" for none): its infotip, and what F8 shows.
    std::wstring RowReason(std::int64_t row) const;
    // The folder row texts are relative to, so that copied rows name whole
    // paths; set by the window at each run.
    void SetCopyRoot(std::string root) { m_results.SetCopyRoot(std::move(root)); }
    // The rows' reasons and the rules their copies follow.
    ResultRows &Results() noexcept { return m_results; }
    // Selects the next (or previous) ERROR row after (before) the focused
    // one, wrapping round, scrolls to it and shows its reason; false when none.
    bool SelectError(bool forward);
    // No row selected and none focused.
    void ClearSelection();
    // Hides the reason F8 showed: the window calls it when it opens another
    // window or loses the activation; the grid itself when its rows move,
    // when a new run starts and after the system's tooltip time.
    void HideReasonTip();
    HWND ReasonTipWindow() const noexcept { return m_tip; }
    // "STATUS<TAB>whole path" per selected row, in row order.
    std::wstring SelectedRowsText() const;
    // "ERROR<TAB>whole path<TAB>reason" per ERROR row.
    std::wstring ErrorRowsText() const;
    // Puts the selected rows on the clipboard; false when none is selected.
    bool CopySelection() const;
    bool CopyErrors() const;
    // The menu of the list's context menu key or right click, at a screen point.
    void ShowContextMenu(POINT screen);

private:
    static LRESULT CALLBACK listProc(
        HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    int checkedRow(std::int64_t row) const;
    int checkedCol(std::int32_t col) const;
    void showHeaderText(int col);
    // The cells changed: the control learns of it before it next handles
    // any message, so a run costs the control nothing per row.
    void viewChanged();
    void updateView();
    void applySizes();
    // The header's height, as the list would lay it out, in the given font.
    int headerHeightIn(HFONT font) const;
    void fitHeader();
    LRESULT headerDraw(NMCUSTOMDRAW &draw) const;
    LRESULT customDraw(NMLVCUSTOMDRAW &draw) const;
    ResultRows::CellText cellText() const;
    void showReasonTip(int item);
    // Tells a tooltip of the grid to wrap at the grid's width.
    void fitTipWidth(HWND tip) const;
    bool putOnClipboard(const std::wstring &text) const;
    void selectAll();
    void paintBeyondCells(HDC dc) const;

    HWND m_list = nullptr;
    HWND m_header = nullptr;
    HFONT m_font = nullptr;
    HFONT m_headerFont = nullptr; // sizes the header to row 0's height
    HIMAGELIST m_rowHeightImages = nullptr;
    forms::GridDescription m_design;
    int m_dpi;
    int m_cols;
    int m_row = 0;
    int m_col = 0;
    GridCells m_cells; // texts, colours and row heights (twips), header row first
    std::vector<std::int32_t> m_colWidths; // twips
    // The list shows one height for all its items: the last one given to a result row.
    std::int32_t m_itemHeight;
    int m_itemPixels = 0;
    bool m_viewStale = false;
    bool m_updatePosted = false;
    // Handed to the control for the cell it asked for last; it copies it at once.
    mutable std::wstring m_shownText;
    // Copied rows name the system's paths, a CR LF line each, as the clipboard's text has them.
    ResultRows m_results { { .nativePaths = false, .lineEnd = "\r\n" } };
    mutable bool m_highContrast = false; // as the paint under way found it
    HWND m_tip = nullptr; // shows a reason where F8 lands
    std::wstring m_tipText;
    bool m_tipShown = false;
};

} // namespace tessarin::win32
