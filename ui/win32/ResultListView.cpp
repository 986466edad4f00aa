#include "ResultListView.h"

#include "CheckError.h"
#include "FormLayout.h"
#include "WindowText.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tessarin::win32 {

namespace {

// The area beyond the last cell, as the grid has always shown it.
const COLORREF kBeyondCellsColour = RGB(128, 128, 128);

} // namespace

ResultListView::ResultListView(HWND parent, int id, const forms::GridDescription &design)
    : m_design(design)
    , m_dpi(WindowDpi(parent))
    , m_cols(design.cols)
    , m_colWidths(std::size_t(design.cols), design.defaultColWidth)
    , m_itemHeight(design.defaultRowHeight)
{
    m_list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA
                                 | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                             0, 0, 0, 0, parent, ControlIdParameter(id),
                             GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(m_list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    ListView_SetBkColor(m_list, GetSysColor(COLOR_WINDOW));
    m_header = ListView_GetHeader(m_list);
    SetWindowSubclass(m_header, headerProc, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(m_list, listProc, 0, reinterpret_cast<DWORD_PTR>(this));
    for (int col = 0; col < m_cols; ++col) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = Pixels(m_colWidths[std::size_t(col)], m_dpi);
        column.pszText = const_cast<wchar_t *>(L"");
        column.iSubItem = col;
        ListView_InsertColumn(m_list, col, &column);
    }
    SetRows(design.rows);
    applySizes();
}

ResultListView::~ResultListView()
{
    if (IsWindow(m_header))
        RemoveWindowSubclass(m_header, headerProc, 0);
    if (IsWindow(m_list))
        RemoveWindowSubclass(m_list, listProc, 0);
    if (IsWindow(m_list))
        DestroyWindow(m_list);
    if (m_font != nullptr)
        DeleteObject(m_font);
    if (m_rowHeightImages != nullptr)
        ImageList_Destroy(m_rowHeightImages);
}

void ResultListView::SetRows(std::int64_t rows)
{
    if (rows < 1)
        throw InvalidArgumentError("grid row count " + std::to_string(rows) + " leaves no header row");
    if (rows > std::numeric_limits<int>::max() / m_cols)
        throw OverflowError("grid row count " + std::to_string(rows) + " is too large");
    const int count = int(rows);
    // Rows that come back after a smaller count start empty.
    m_cells.resize(std::size_t(count) * std::size_t(m_cols));
    if (count > m_rows) {
        for (std::size_t i = std::size_t(m_rows) * std::size_t(m_cols); i < m_cells.size(); ++i)
            m_cells[i] = Cell{};
    }
    m_rowHeights.resize(std::size_t(count), m_design.defaultRowHeight);
    if (count > m_rows)
        std::fill(m_rowHeights.begin() + m_rows, m_rowHeights.end(), m_design.defaultRowHeight);
    m_rows = count;
    if (m_row >= count)
        m_row = count - 1;
    viewChanged();
}

void ResultListView::viewChanged()
{
    m_viewStale = true;
    // A run holds the message loop: the control is brought up to date once
    // the loop runs again, if nothing has asked it anything before.
    if (!m_updatePosted)
        m_updatePosted = PostMessageW(m_list, WM_NULL, 0, 0) != FALSE;
}

void ResultListView::updateView()
{
    m_viewStale = false;
    // The view does not jump; what it shows is painted again.
    ListView_SetItemCountEx(m_list, m_rows - 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(m_list, nullptr, FALSE);
}

LRESULT CALLBACK ResultListView::listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self)
{
    auto *grid = FromMessageValue<ResultListView *>(self);
    if (message == WM_NULL)
        grid->m_updatePosted = false;
    if (grid->m_viewStale && message != WM_NCDESTROY)
        grid->updateView();
    return DefSubclassProc(list, message, wParam, lParam);
}

void ResultListView::SetRow(std::int64_t row)
{
    m_row = checkedRow(row);
}

void ResultListView::SetCol(std::int32_t col)
{
    m_col = checkedCol(col);
}

void ResultListView::SetRowHeight(std::int64_t row, std::int32_t twips)
{
    const int r = checkedRow(row);
    if (twips < 0)
        throw InvalidArgumentError("row height " + std::to_string(twips) + " is negative");
    m_rowHeights[std::size_t(r)] = twips;
    if (r == 0 || twips != m_itemHeight) {
        if (r != 0)
            m_itemHeight = twips;
        applySizes();
    }
}

void ResultListView::SetColWidth(std::int32_t col, std::int32_t twips)
{
    const int c = checkedCol(col);
    if (twips < 0)
        throw InvalidArgumentError("column width " + std::to_string(twips) + " is negative");
    m_colWidths[std::size_t(c)] = twips;
    ListView_SetColumnWidth(m_list, c, Pixels(twips, m_dpi));
}

void ResultListView::SetText(const std::string &text)
{
    cell(m_row, m_col).text = text;
    if (m_row == 0)
        showHeaderText(m_col);
    else
        viewChanged();
}

void ResultListView::SetCellBackColor(std::uint32_t colour)
{
    cell(m_row, m_col).back = colour & 0x00FFFFFFu;
    if (m_row != 0)
        viewChanged();
}

std::string ResultListView::TextMatrix(std::int64_t row, std::int32_t col) const
{
    return cell(checkedRow(row), checkedCol(col)).text;
}

std::uint32_t ResultListView::CellBackColor(std::int64_t row, std::int32_t col) const
{
    return cell(checkedRow(row), checkedCol(col)).back;
}

std::int32_t ResultListView::RowHeight(std::int64_t row) const
{
    return m_rowHeights[std::size_t(checkedRow(row))];
}

std::int32_t ResultListView::ColWidth(std::int32_t col) const
{
    return m_colWidths[std::size_t(checkedCol(col))];
}

int ResultListView::checkedRow(std::int64_t row) const
{
    if (row < 0 || row >= m_rows)
        throw InvalidArgumentError("grid row " + std::to_string(row) + " is outside the grid");
    return int(row);
}

int ResultListView::checkedCol(std::int32_t col) const
{
    if (col < 0 || col >= m_cols)
        throw InvalidArgumentError("grid column " + std::to_string(col) + " is outside the grid");
    return col;
}

void ResultListView::showHeaderText(int col)
{
    std::wstring text = ToWindowText(cell(0, col).text);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    ListView_SetColumn(m_list, col, &column);
}

void ResultListView::SetDpi(int dpi)
{
    m_dpi = dpi;
    m_itemPixels = 0;
    applySizes();
}

void ResultListView::applySizes()
{
    HFONT font = CreatePointFont(FormText(m_design.fontFace), m_design.fontPoints, m_dpi);
    if (font != nullptr) {
        SendMessageW(m_list, WM_SETFONT, WPARAM(font), TRUE);
        if (m_font != nullptr)
            DeleteObject(m_font);
        m_font = font;
    }
    for (int col = 0; col < m_cols; ++col)
        ListView_SetColumnWidth(m_list, col, Pixels(m_colWidths[std::size_t(col)], m_dpi));
    // A list view has one height for all items: at least that of its small
    // images, plus a pixel. An empty image list of that height sets it.
    const int itemPixels = Pixels(m_itemHeight, m_dpi);
    if (itemPixels != m_itemPixels) {
        HIMAGELIST images = ImageList_Create(1, std::max(1, itemPixels - 1), ILC_COLOR, 0, 1);
        ListView_SetImageList(m_list, images, LVSIL_SMALL);
        if (m_rowHeightImages != nullptr)
            ImageList_Destroy(m_rowHeightImages);
        m_rowHeightImages = images;
        m_itemPixels = itemPixels;
    }
    // The header takes row 0's height the next time the list lays it out.
    SetWindowPos(m_list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(m_list, &client);
    SendMessageW(m_list, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

LRESULT CALLBACK ResultListView::headerProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR self)
{
    const LRESULT result = DefSubclassProc(header, message, wParam, lParam);
    if (message == HDM_LAYOUT && result) {
        // The header row is as high as row 0, not as the header's font.
        const auto *grid = FromMessageValue<const ResultListView *>(self);
        auto *layout = FromMessageValue<HDLAYOUT *>(lParam);
        // Columns are laid out before the rows exist.
        const std::int32_t twips =
            grid->m_rowHeights.empty() ? grid->m_design.defaultRowHeight : grid->m_rowHeights[0];
        const int height = Pixels(twips, grid->m_dpi);
        layout->pwpos->cy = height;
        layout->prc->top = layout->pwpos->y + height;
    }
    return result;
}

bool ResultListView::HandleNotify(const NMHDR &header, LRESULT &result)
{
    if (header.hwndFrom != m_list)
        return false;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto &info = const_cast<NMLVDISPINFOW &>(reinterpret_cast<const NMLVDISPINFOW &>(header));
        const int row = info.item.iItem + 1;
        const int col = info.item.iSubItem;
        if ((info.item.mask & LVIF_TEXT) != 0 && info.item.pszText != nullptr && info.item.cchTextMax > 0) {
            if (row > 0 && row < m_rows && col >= 0 && col < m_cols) {
                m_shownText = ToWindowText(cell(row, col).text);
                lstrcpynW(info.item.pszText, m_shownText.c_str(), info.item.cchTextMax);
            } else {
                info.item.pszText[0] = L'\0';
            }
        }
        result = 0;
        return true;
    }
    case NM_CUSTOMDRAW:
        result = customDraw(const_cast<NMLVCUSTOMDRAW &>(reinterpret_cast<const NMLVCUSTOMDRAW &>(header)));
        return true;
    case LVN_KEYDOWN: {
        const auto &key = reinterpret_cast<const NMLVKEYDOWN &>(header);
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (control && key.wVKey == 'C')
            CopySelection();
        else if (control && key.wVKey == 'A')
            selectAll();
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

LRESULT ResultListView::customDraw(NMLVCUSTOMDRAW &draw) const
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT:
        paintBeyondCells(draw.nmcd.hdc);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // Each cell in its own colour; cells never coloured in window colours.
        const auto row = std::int64_t(draw.nmcd.dwItemSpec) + 1;
        const int col = draw.iSubItem;
        std::uint32_t back = forms::kDefaultColour;
        if (row > 0 && row < m_rows && col >= 0 && col < m_cols)
            back = cell(int(row), col).back;
        draw.clrTextBk = back == forms::kDefaultColour ? GetSysColor(COLOR_WINDOW) : COLORREF(back);
        draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        return CDRF_NEWFONT;
    }
    default:
        return CDRF_DODEFAULT;
    }
}

void ResultListView::paintBeyondCells(HDC dc) const
{
    // Right of the last column and below the last row the grid shows dark
    // grey, not the cells' window colour.
    RECT client;
    GetClientRect(m_list, &client);
    RECT header{};
    GetWindowRect(m_header, &header);
    const int top = int(header.bottom - header.top);
    RECT lastColumn{};
    Header_GetItemRect(m_header, m_cols - 1, &lastColumn);
    const int cellsRight = int(lastColumn.right) - GetScrollPos(m_list, SB_HORZ);
    int cellsBottom = top;
    const int items = ListView_GetItemCount(m_list);
    RECT lastItem{};
    if (items > 0 && ListView_GetItemRect(m_list, items - 1, &lastItem, LVIR_BOUNDS))
        cellsBottom = std::max(top, int(lastItem.bottom));
    HBRUSH brush = CreateSolidBrush(kBeyondCellsColour);
    const RECT right{std::max(cellsRight, int(client.left)), top, client.right, client.bottom};
    const RECT below{client.left, cellsBottom, std::min(cellsRight, int(client.right)), client.bottom};
    if (right.left < right.right)
        FillRect(dc, &right, brush);
    if (below.top < below.bottom && below.left < below.right)
        FillRect(dc, &below, brush);
    DeleteObject(brush);
}

void ResultListView::selectAll()
{
    ListView_SetItemState(m_list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

std::wstring ResultListView::SelectedRowsText() const
{
    std::wstring text;
    for (int item = ListView_GetNextItem(m_list, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(m_list, item, LVNI_SELECTED)) {
        const int row = item + 1;
        if (row >= m_rows)
            break;
        for (int col = 0; col < m_cols; ++col) {
            if (col > 0)
                text += L'\t';
            text += ToWindowText(cell(row, col).text);
        }
        text += L"\r\n";
    }
    return text;
}

bool ResultListView::CopySelection() const
{
    const std::wstring text = SelectedRowsText();
    if (text.empty())
        return false;
    if (!OpenClipboard(m_list))
        return false;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool copied = false;
    if (memory != nullptr) {
        if (void *target = GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!copied)
            GlobalFree(memory);
    }
    CloseClipboard();
    return copied;
}

} // namespace tessarin::win32
