#include "ResultListView.h"

#include "CheckError.h"
#include "FormLayout.h"
#include "GridBounds.h"
#include "GridMenu.h"
#include "Status.h"
#include "SystemColours.h"
#include "WindowText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <windowsx.h>

namespace tessarin::win32 {

namespace {

// The area beyond the last cell, as the grid has always shown it.
const COLORREF kBeyondCellsColour = RGB(128, 128, 128);

// The context menu's commands.
enum MenuCommand : UINT { kNextError = 1, kPreviousError, kCopyRows, kCopyErrors };

// The list's timer that hides the reason tip after the system's tooltip time.
constexpr UINT_PTR kReasonTipTimer = 0x54495053;
// A tooltip's display time when the tooltip does not say (ten double clicks).
constexpr UINT kDefaultTipMs = 5000;
// The narrowest a reason's tooltip wraps at, in twips (two inches), for a grid
// laid out narrower than that.
constexpr std::int32_t kNarrowestTipTwips = 2880;

// Takes two thirds of each channel, multiplying before dividing so that integer division loses
// little: 255 becomes 170 and 100 becomes 66.
COLORREF darker(std::uint32_t colour)
{
    return RGB(GetRValue(colour) * 2 / 3, GetGValue(colour) * 2 / 3, GetBValue(colour) * 2 / 3);
}

} // namespace

ResultListView::ResultListView(HWND parent, int id, const forms::GridDescription &design)
    : m_design(design)
    , m_dpi(WindowDpi(parent))
    , m_cols(design.cols)
    , m_cells(design.cols, design.defaultRowHeight)
    , m_colWidths(std::size_t(design.cols), design.defaultColWidth)
    , m_itemHeight(design.defaultRowHeight)
{
    m_list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS
            | LVS_NOSORTHEADER,
        0, 0, 0, 0, parent, ControlIdParameter(id), GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(
        m_list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    ListView_SetBkColor(m_list, GetSysColor(COLOR_WINDOW));
    m_header = ListView_GetHeader(m_list);
    SetWindowSubclass(m_list, listProc, 0, reinterpret_cast<DWORD_PTR>(this));
    for (int col = 0; col < m_cols; ++col) {
        LVCOLUMNW column {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = Pixels(m_colWidths[std::size_t(col)], m_dpi);
        column.pszText = const_cast<wchar_t *>(L"");
        column.iSubItem = col;
        ListView_InsertColumn(m_list, col, &column);
    }
    m_tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, m_list,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_tip != nullptr) {
        TOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = m_list;
        tool.lpszText = const_cast<wchar_t *>(L"");
        SendMessageW(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    SetRows(design.rows);
    applySizes();
}

ResultListView::~ResultListView()
{
    if (IsWindow(m_list))
        RemoveWindowSubclass(m_list, listProc, 0);
    if (IsWindow(m_tip))
        DestroyWindow(m_tip);
    if (IsWindow(m_list))
        DestroyWindow(m_list);
    if (m_font != nullptr)
        DeleteObject(m_font);
    if (m_headerFont != nullptr)
        DeleteObject(m_headerFont);
    if (m_rowHeightImages != nullptr)
        ImageList_Destroy(m_rowHeightImages);
}

void ResultListView::SetRows(std::int64_t rows)
{
    const int count = CheckedRowCount(rows, std::numeric_limits<int>::max() / m_cols);
    // A new run's rows: the reason shown belongs to the last one.
    HideReasonTip();
    // A run adds its rows one at a time: only a shorter grid drops reasons,
    // or each new row would pass every failed one.
    if (count < m_cells.Rows())
        m_results.KeepRows(count);
    // Rows that come back after a smaller count start empty.
    m_cells.Resize(count);
    if (m_row >= count)
        m_row = count - 1;
    viewChanged();
}

// Many changes in a row cost one posted message, as the flag stays set until the WM_NULL arrives.
// If posting fails the flag stays false and the next change tries again.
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
    ListView_SetItemCountEx(m_list, m_cells.Rows() - 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(m_list, nullptr, FALSE);
}

LRESULT CALLBACK ResultListView::listProc(
    HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    auto *grid = FromMessageValue<ResultListView *>(self);
    if (message == WM_NULL)
        grid->m_updatePosted = false;
    if (grid->m_viewStale && message != WM_NCDESTROY)
        grid->updateView();
    if (message == WM_CONTEXTMENU) {
        POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
        if (at.x == -1 && at.y == -1) { // from the keyboard: at the focused row
            RECT item {};
            const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
            if (focused < 0 || !ListView_GetItemRect(list, focused, &item, LVIR_BOUNDS))
                GetClientRect(list, &item);
            at = { item.left, item.bottom };
            ClientToScreen(list, &at);
        }
        grid->ShowContextMenu(at);
        return 0;
    }
    if (message == WM_NOTIFY) {
        auto *notify = FromMessageValue<NMHDR *>(lParam);
        if (notify->hwndFrom == grid->m_header && notify->code == NM_CUSTOMDRAW)
            return grid->headerDraw(*FromMessageValue<NMCUSTOMDRAW *>(lParam));
    }
    if (message == WM_TIMER && wParam == kReasonTipTimer) {
        grid->HideReasonTip();
        return 0;
    }
    // The tip stands by its row: it goes when the rows move or the user turns to the grid.
    switch (message) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_KILLFOCUS:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case LVM_SCROLL:
        grid->HideReasonTip();
        break;
    default:
        break;
    }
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
    m_cells.SetRowHeight(r, CheckedRowHeight(twips));
    if (r == 0 || twips != m_itemHeight) {
        if (r != 0)
            m_itemHeight = twips;
        applySizes();
    }
}

void ResultListView::SetColWidth(std::int32_t col, std::int32_t twips)
{
    const int c = checkedCol(col);
    m_colWidths[std::size_t(c)] = CheckedColWidth(twips);
    ListView_SetColumnWidth(m_list, c, Pixels(twips, m_dpi));
}

void ResultListView::SetText(const std::string &text)
{
    m_cells.SetText(m_row, m_col, text);
    if (m_row == 0)
        showHeaderText(m_col);
    else
        viewChanged();
}

void ResultListView::SetCellBackColor(std::uint32_t colour)
{
    m_cells.SetBackColour(m_row, m_col, colour & 0x00FFFFFFu);
    if (m_row != 0)
        viewChanged();
}

std::string ResultListView::TextMatrix(std::int64_t row, std::int32_t col) const
{
    return std::string(m_cells.Text(checkedRow(row), checkedCol(col)));
}

std::uint32_t ResultListView::CellBackColor(std::int64_t row, std::int32_t col) const
{
    return m_cells.BackColour(checkedRow(row), checkedCol(col));
}

std::int32_t ResultListView::RowHeight(std::int64_t row) const
{
    return m_cells.RowHeight(checkedRow(row));
}

std::int32_t ResultListView::ColWidth(std::int32_t col) const
{
    return m_colWidths[std::size_t(checkedCol(col))];
}

int ResultListView::checkedRow(std::int64_t row) const
{
    return CheckedGridRow(row, m_cells.Rows());
}

int ResultListView::checkedCol(std::int32_t col) const
{
    return CheckedGridCol(col, m_cols);
}

void ResultListView::showHeaderText(int col)
{
    std::wstring text = ToWindowText(m_cells.Text(0, col));
    LVCOLUMNW column {};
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
    fitHeader();
    // A list view lays its header out again when its own size changes (Wine's
    // at no other time but a new font): a pixel more and back.
    RECT bounds {};
    GetWindowRect(m_list, &bounds);
    const int width = int(bounds.right - bounds.left);
    const int height = int(bounds.bottom - bounds.top);
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    SetWindowPos(m_list, nullptr, 0, 0, width, height + 1, flags);
    SetWindowPos(m_list, nullptr, 0, 0, width, height, flags);
    InvalidateRect(m_list, nullptr, TRUE);
}

int ResultListView::headerHeightIn(HFONT font) const
{
    SendMessageW(m_header, WM_SETFONT, WPARAM(font), FALSE);
    RECT bounds { 0, 0, 0x7FFF, 0x7FFF };
    WINDOWPOS place {};
    HDLAYOUT layout { &bounds, &place };
    return Header_Layout(m_header, &layout) ? place.cy : -1;
}

void ResultListView::fitHeader()
{
    // The header row is as high as row 0. The list makes its header as high
    // as the header's font and margins make it, so the header gets the font
    // that makes it that high; its texts are drawn in the cells' font.
    // (Not a subclass of the header: the list sends it a message per row.)
    const std::int32_t twips = m_cells.Rows() == 0 ? m_design.defaultRowHeight : m_cells.RowHeight(0);
    const int wanted = Pixels(twips, m_dpi);
    const auto style = GetWindowLongPtrW(m_header, GWL_STYLE);
    SetWindowLongPtrW(m_header, GWL_STYLE, wanted > 0 ? style & ~LONG_PTR(HDS_HIDDEN) : style | HDS_HIDDEN);
    if (wanted <= 0)
        return;
    LOGFONTW face {};
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    // A scalable face, so that every height is there to be had.
    std::wstring_view(L"MS Shell Dlg 2").copy(face.lfFaceName, LF_FACESIZE - 1);
    HFONT best = nullptr;
    int bestMiss = std::numeric_limits<int>::max();
    // The height is the font's cell height and a fixed margin: the second
    // guess is usually exact; a few more allow for rounding.
    int cell = wanted;
    for (int attempt = 0; attempt < 4 && bestMiss != 0; ++attempt) {
        face.lfHeight = std::max(1, cell);
        HFONT font = CreateFontIndirectW(&face);
        if (font == nullptr)
            break;
        const int height = headerHeightIn(font);
        const int miss = height < 0 ? std::numeric_limits<int>::max() : std::abs(height - wanted);
        if (miss < bestMiss) {
            if (best != nullptr)
                DeleteObject(best);
            best = font;
            bestMiss = miss;
        } else {
            DeleteObject(font);
        }
        if (height < 0 || (cell <= 1 && height > wanted))
            break;
        cell += wanted - height;
    }
    if (best == nullptr) {
        // No font of our own: the list's, as it set it.
        SendMessageW(m_header, WM_SETFONT, WPARAM(m_font), FALSE);
        return;
    }
    SendMessageW(m_header, WM_SETFONT, WPARAM(best), FALSE);
    if (m_headerFont != nullptr)
        DeleteObject(m_headerFont);
    m_headerFont = best;
}

LRESULT ResultListView::headerDraw(NMCUSTOMDRAW &draw) const
{
    switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        // The header row's texts in the cells' font, not the one that sizes it.
        if (m_font != nullptr) {
            SelectObject(draw.hdc, m_font);
            return CDRF_NEWFONT;
        }
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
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
            if (row > 0 && row < m_cells.Rows() && col >= 0 && col < m_cols) {
                m_shownText = ToWindowText(m_cells.Text(row, col));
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
    case LVN_GETINFOTIPW: {
        auto &tip = const_cast<NMLVGETINFOTIPW &>(reinterpret_cast<const NMLVGETINFOTIPW &>(header));
        const std::wstring reason = RowReason(std::int64_t(tip.iItem) + 1);
        if (!reason.empty() && tip.pszText != nullptr && tip.cchTextMax > 0) {
            lstrcpynW(tip.pszText, reason.c_str(), tip.cchTextMax);
            if (HWND infotip = ListView_GetToolTips(m_list))
                fitTipWidth(infotip);
        }
        result = 0;
        return true;
    }
    case LVN_KEYDOWN: {
        const auto &key = reinterpret_cast<const NMLVKEYDOWN &>(header);
        const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (key.wVKey == VK_F8)
            SelectError((GetKeyState(VK_SHIFT) & 0x8000) == 0);
        else if (control && key.wVKey == 'C')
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
        m_highContrast = HighContrastOn(); // once a paint, not once a cell
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    case CDDS_POSTPAINT:
        paintBeyondCells(draw.nmcd.hdc);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // Each cell in its own colour, with a text colour that reads on it;
        // cells never coloured, and every cell in high contrast, in window colours.
        const auto row = std::int64_t(draw.nmcd.dwItemSpec) + 1;
        const int col = draw.iSubItem;
        std::uint32_t back = forms::kDefaultColour;
        if (row > 0 && row < m_cells.Rows() && col >= 0 && col < m_cols)
            back = m_cells.BackColour(int(row), col);
        const forms::TextColours colours = forms::CellColours(back, WindowColours(), m_highContrast);
        draw.clrTextBk = colours.back;
        draw.clrText = colours.text;
        // A selected cell of its own colour keeps it, darkened, so a selected
        // ERROR stays red; the others take the selection colours.
        const bool selected = ListView_GetItemState(m_list, int(draw.nmcd.dwItemSpec), LVIS_SELECTED) != 0;
        if (selected && !m_highContrast && back != forms::kDefaultColour && back != kColourWhite) {
            draw.nmcd.uItemState &= ~UINT(CDIS_SELECTED);
            draw.clrTextBk = darker(back);
            draw.clrText = RGB(255, 255, 255);
        }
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
    RECT header {};
    GetWindowRect(m_header, &header);
    const int top = int(header.bottom - header.top);
    RECT lastColumn {};
    Header_GetItemRect(m_header, m_cols - 1, &lastColumn);
    const int cellsRight = int(lastColumn.right) - GetScrollPos(m_list, SB_HORZ);
    int cellsBottom = top;
    const int items = ListView_GetItemCount(m_list);
    RECT lastItem {};
    if (items > 0 && ListView_GetItemRect(m_list, items - 1, &lastItem, LVIR_BOUNDS))
        cellsBottom = std::max(top, int(lastItem.bottom));
    HBRUSH brush = CreateSolidBrush(kBeyondCellsColour);
    const RECT right { std::max(cellsRight, int(client.left)), top, client.right, client.bottom };
    const RECT below { client.left, cellsBottom, std::min(cellsRight, int(client.right)), client.bottom };
    if (right.left < right.right)
        FillRect(dc, &right, brush);
    if (below.top < below.bottom && below.left < below.right)
        FillRect(dc, &below, brush);
    DeleteObject(brush);
}

void ResultListView::ClearSelection()
{
    // A state of every row is a pass over every row in Wine's list view, but
    // an empty selection is cleared at once: the focus is one row's state.
    ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED);
    const int focused = ListView_GetNextItem(m_list, -1, LVNI_FOCUSED);
    if (focused >= 0)
        ListView_SetItemState(m_list, focused, 0, LVIS_FOCUSED);
}

void ResultListView::selectAll()
{
    ListView_SetItemState(m_list, -1, LVIS_SELECTED, LVIS_SELECTED);
}

void ResultListView::SetRowReason(std::int64_t row, const FailureReason &reason)
{
    m_results.SetReason(checkedRow(row), reason);
}

void ResultListView::NoteUnlisted(std::int64_t row, const std::string &, const std::vector<std::string> &names)
{
    m_results.NoteUnlisted(checkedRow(row), names);
}

std::wstring ResultListView::RowReason(std::int64_t row) const
{
    return ToWindowText(m_results.Reason(int(row)));
}

ResultRows::CellText ResultListView::cellText() const
{
    return [this](int row, int col) -> std::string_view { return m_cells.Text(row, col); };
}

bool ResultListView::SelectError(bool forward)
{
    if (m_cols < 2)
        return false;
    const int focused = ListView_GetNextItem(m_list, -1, LVNI_FOCUSED);
    const int row = ResultRows::FindError(m_cells.Rows(), focused >= 0 ? focused + 1 : 0, forward, cellText());
    if (row == 0)
        return false;
    const int item = row - 1;
    ListView_SetItemState(m_list, -1, 0, LVIS_SELECTED);
    ListView_SetItemState(m_list, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(m_list, item, FALSE);
    showReasonTip(item);
    return true;
}

void ResultListView::showReasonTip(int item)
{
    m_tipText = RowReason(std::int64_t(item) + 1);
    if (m_tip == nullptr || m_tipText.empty())
        return;
    fitTipWidth(m_tip);
    TOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_list;
    tool.lpszText = m_tipText.data();
    SendMessageW(m_tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT bounds {};
    ListView_GetItemRect(m_list, item, &bounds, LVIR_BOUNDS);
    POINT at { bounds.left, bounds.bottom };
    ClientToScreen(m_list, &at);
    SendMessageW(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    m_tipShown = true;
    // A tracking tooltip stays until it is told to go: it goes after the
    // time the system shows a tooltip for.
    const auto shownMs = SendMessageW(m_tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0);
    SetTimer(m_list, kReasonTipTimer, shownMs > 0 ? UINT(shownMs) : kDefaultTipMs, nullptr);
}

void ResultListView::fitTipWidth(HWND tip) const
{
    // Without a width a tooltip never wraps: a long reason would stretch it
    // across the screen, away from its row.
    RECT client {};
    GetClientRect(m_list, &client);
    const int width = std::max(int(client.right - client.left), Pixels(kNarrowestTipTwips, m_dpi));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, width);
}

void ResultListView::HideReasonTip()
{
    if (!m_tipShown)
        return;
    m_tipShown = false;
    KillTimer(m_list, kReasonTipTimer);
    TOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.hwnd = m_list;
    SendMessageW(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

std::wstring ResultListView::SelectedRowsText() const
{
    std::vector<int> rows;
    for (int item = ListView_GetNextItem(m_list, -1, LVNI_SELECTED); item >= 0;
         item = ListView_GetNextItem(m_list, item, LVNI_SELECTED)) {
        const int row = item + 1;
        if (row >= m_cells.Rows())
            break;
        rows.push_back(row);
    }
    return ToWindowText(m_results.RowsText(rows, cellText()));
}

std::wstring ResultListView::ErrorRowsText() const
{
    return ToWindowText(m_results.ErrorRowsText(m_cells.Rows(), cellText()));
}

bool ResultListView::CopySelection() const
{
    return putOnClipboard(SelectedRowsText());
}

bool ResultListView::CopyErrors() const
{
    return putOnClipboard(ErrorRowsText());
}

void ResultListView::ShowContextMenu(POINT screen)
{
    HMENU menu = CreatePopupMenu();
    const auto entry
        = [](const char *text, std::wstring_view keys) { return ToWindowText(Translate(text)).append(keys); };
    AppendMenuW(menu, MF_STRING, kNextError, entry(kGridMenu.nextError, L"\tF8").c_str());
    AppendMenuW(menu, MF_STRING, kPreviousError, entry(kGridMenu.previousError, L"\tShift+F8").c_str());
    AppendMenuW(menu, MF_STRING, kCopyRows, entry(kGridMenu.copyRows, L"\tCtrl+C").c_str());
    AppendMenuW(menu, MF_STRING, kCopyErrors, entry(kGridMenu.copyErrors, L"").c_str());
    const UINT chosen
        = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_list, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case kNextError:
        SelectError(true);
        break;
    case kPreviousError:
        SelectError(false);
        break;
    case kCopyRows:
        CopySelection();
        break;
    case kCopyErrors:
        CopyErrors();
        break;
    default:
        break;
    }
}

// An empty text returns before the clipboard is opened, so what it held stays there.
bool ResultListView::putOnClipboard(const std::wstring &text) const
{
    if (text.empty())
        return false;
    if (!OpenClipboard(m_list))
        return false;
    EmptyClipboard();
    // The closing zero is counted, as CF_UNICODETEXT needs it: 3 characters take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool copied = false;
    if (memory != nullptr) {
        if (void *target = GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            copied = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the memory belongs to the system; it is freed here when
        // that did not happen.
        if (!copied)
            GlobalFree(memory);
    }
    CloseClipboard();
    return copied;
}

} // namespace tessarin::win32
