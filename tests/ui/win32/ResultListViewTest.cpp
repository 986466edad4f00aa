// The result grid as a virtual list view: the cells it keeps, what the
// control is told to show, copying, and a run's worth of rows.
#include "ResultListView.h"

#include "CheckError.h"
#include "FailureReason.h"
#include "MainForm.h"
#include "Status.h"
#include "SystemOpenFileDialog.h"
#include "WindowText.h"

#include <cwchar>
#include <gtest/gtest.h>
#include <string>

namespace tessarin::win32 {
namespace {

// A hidden parent that hands the grid its notifications, as the main window does.
class GridHost {
public:
    GridHost()
    {
        static const ATOM atom = [] {
            WNDCLASSEXW windowClass {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &GridHost::proc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"TessarinGridHost";
            return RegisterClassExW(&windowClass);
        }();
        (void)atom;
        m_window = CreateWindowExW(0, L"TessarinGridHost", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
            GetModuleHandleW(nullptr), nullptr);
        grid = std::make_unique<ResultListView>(m_window, 100, forms::kMainForm.grid);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(grid.get()));
        MoveWindow(grid->hwnd(), 0, 0, 537, 313, FALSE);
    }
    ~GridHost()
    {
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        grid.reset();
        DestroyWindow(m_window);
    }
    GridHost(const GridHost &) = delete;
    GridHost &operator=(const GridHost &) = delete;

    std::wstring shown(int item, int col) const
    {
        wchar_t buffer[256] = {};
        ListView_GetItemText(grid->hwnd(), item, col, buffer, 256);
        return buffer;
    }
    void write(int row, int col, const std::string &text, std::uint32_t colour) const
    {
        grid->SetRow(row);
        grid->SetCol(col);
        grid->SetText(text);
        grid->SetCellBackColor(colour);
    }

    std::unique_ptr<ResultListView> grid;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto *grid = reinterpret_cast<ResultListView *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        LRESULT result = 0;
        if (message == WM_NOTIFY && grid != nullptr
            && grid->HandleNotify(*reinterpret_cast<const NMHDR *>(lParam), result))
            return result;
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
};

// The infotip the list asks its parent for when the mouse rests on item.
std::wstring InfoTipOf(ResultListView &grid, int item)
{
    std::wstring text(512, L'\0');
    NMLVGETINFOTIPW info {};
    info.hdr.hwndFrom = grid.hwnd();
    info.hdr.code = LVN_GETINFOTIPW;
    info.pszText = text.data();
    info.cchTextMax = int(text.size());
    info.iItem = item;
    LRESULT result = 0;
    EXPECT_TRUE(grid.HandleNotify(info.hdr, result));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

TEST(ResultListViewTest, DroppedRowsComeBackEmpty)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    host.write(0, 0, "header", kColourWhite);
    grid.SetRows(4);
    for (int row = 1; row < 4; ++row) {
        host.write(row, 1, "ERROR", kColourRed);
        grid.SetRowHeight(row, 540);
    }

    grid.SetRows(1);
    EXPECT_EQ(ListView_GetItemCount(grid.hwnd()), 0);
    EXPECT_EQ(grid.Row(), 0);
    grid.SetRows(3);

    EXPECT_EQ(grid.TextMatrix(0, 0), "header");
    EXPECT_EQ(ListView_GetItemCount(grid.hwnd()), 2);
    for (int row = 1; row < 3; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 1), "") << row;
        EXPECT_EQ(grid.CellBackColor(row, 1), forms::kDefaultColour) << row;
        EXPECT_EQ(grid.RowHeight(row), 270) << row;
        EXPECT_EQ(host.shown(row - 1, 1), L"") << row;
    }
}

TEST(ResultListViewTest, OutsideTheGridIsAnError)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    EXPECT_THROW(grid.SetRow(2), InvalidArgumentError);
    EXPECT_THROW(grid.SetRow(-1), InvalidArgumentError);
    EXPECT_THROW(grid.SetCol(2), InvalidArgumentError);
    EXPECT_THROW(grid.SetRows(0), InvalidArgumentError);
    EXPECT_THROW(grid.SetRowHeight(1, -1), InvalidArgumentError);
    EXPECT_THROW(grid.SetColWidth(0, -1), InvalidArgumentError);
    EXPECT_THROW((void)grid.TextMatrix(0, 5), InvalidArgumentError);
    EXPECT_EQ(grid.Rows(), 2);
}

// Texts reach the control in the ANSI code page's characters, whatever they spell.
TEST(ResultListViewTest, ShowsTheEngineTextsAsWritten)
{
    const GridHost host;
    const std::string path = FromWindowText(L"\\数据\\清单 1.xml");
    host.write(1, 0, path, forms::kDefaultColour);
    host.write(1, 1, "OK", kColourWhite);
    EXPECT_EQ(host.shown(0, 0), L"\\数据\\清单 1.xml");
    EXPECT_EQ(host.shown(0, 1), L"OK");
    host.write(0, 1, FromWindowText(L"结果"), forms::kDefaultColour);
    wchar_t header[32] = {};
    LVCOLUMNW column {};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = 32;
    ListView_GetColumn(host.grid->hwnd(), 1, &column);
    EXPECT_STREQ(header, L"结果");
}

// Status and whole path, the root joined, as the Qt window copies them.
TEST(ResultListViewTest, SelectedRowsCopyAsTabSeparatedLines)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    grid.SetCopyRoot("C:\\App");
    grid.SetRows(4);
    host.write(1, 0, "\\a.txt", forms::kDefaultColour);
    host.write(1, 1, "OK", kColourWhite);
    host.write(2, 0, "\\b.txt", forms::kDefaultColour);
    host.write(2, 1, "ERROR", kColourRed);
    host.write(3, 0, "\\c.txt", forms::kDefaultColour);
    host.write(3, 1, "OK", kColourWhite);
    EXPECT_EQ(grid.SelectedRowsText(), L"");

    ListView_SetItemState(grid.hwnd(), 0, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(grid.hwnd(), 2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(grid.SelectedRowsText(), L"OK\tC:\\App\\a.txt\r\nOK\tC:\\App\\c.txt\r\n");

    // Ctrl+C in the list, as the keyboard gives it.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE control = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(grid.hwnd(), WM_KEYDOWN, 'C', 1);
    keys[VK_CONTROL] = control;
    SetKeyboardState(keys);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::wstring copied;
    if (data != nullptr) {
        copied = static_cast<const wchar_t *>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    EXPECT_EQ(copied, L"OK\tC:\\App\\a.txt\r\nOK\tC:\\App\\c.txt\r\n");
}

// Rows of the root itself read "\\name"; copied, every row names one path,
// whatever the root ends in. The shared logic's tests hold the other roots;
// this one needs the ANSI code page the list view's texts are in ("乗" ends
// in a 0x5C byte in code page 936).
TEST(ResultListViewTest, CopiedRowsNameOnePathFromAnyRoot)
{
    struct RootCase {
        const wchar_t *root;
        const wchar_t *whole; // the root as the copies begin with it
    };
    const RootCase roots[] = { { L"C:\\乗", L"C:\\乗\\" } };
    for (const RootCase &root : roots) {
        const GridHost host;
        ResultListView &grid = *host.grid;
        grid.SetCopyRoot(FromWindowText(root.root));
        grid.SetRows(3);
        grid.SetRowReason(1, FailureReason {});
        host.write(1, 0, FromWindowText(L"\\\\卸载.exe"), forms::kDefaultColour);
        host.write(1, 1, "ERROR", kColourRed);
        host.write(2, 0, "\\bin\\a.dll", forms::kDefaultColour);
        host.write(2, 1, "OK", kColourWhite);
        ListView_SetItemState(grid.hwnd(), -1, LVIS_SELECTED, LVIS_SELECTED);
        const std::wstring whole = root.whole;
        EXPECT_EQ(grid.SelectedRowsText(), L"ERROR\t" + whole + L"卸载.exe\r\nOK\t" + whole + L"bin\\a.dll\r\n")
            << root.root;
        EXPECT_EQ(grid.ErrorRowsText(), L"ERROR\t" + whole + L"卸载.exe\t不存在\r\n") << root.root;
    }
}

// The reason of an ERROR row: its infotip, where F8 and Shift+F8 land (wrapping
// round), and a third column when every ERROR row is copied.
TEST(ResultListViewTest, ErrorRowsTellTheirReasonAndF8FindsThem)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    grid.SetCopyRoot("C:\\App");
    grid.SetRows(5);
    FailureReason missing;
    FailureReason hidden { FailureReason::Kind::Hidden, {}, "hidden", -1, -1 };
    host.write(1, 0, "\\a.txt", forms::kDefaultColour);
    host.write(1, 1, "OK", kColourWhite);
    grid.SetRowReason(2, missing);
    host.write(2, 0, "\\b.txt", forms::kDefaultColour);
    host.write(2, 1, "ERROR", kColourRed);
    host.write(3, 0, "\\c.txt", forms::kDefaultColour);
    host.write(3, 1, "OK", kColourWhite);
    grid.SetRowReason(4, hidden);
    host.write(4, 0, "\\d.dll", forms::kDefaultColour);
    host.write(4, 1, "ERROR", kColourRed);

    EXPECT_EQ(grid.RowReason(2), L"不存在");
    EXPECT_EQ(grid.RowReason(4), L"隐藏文件或系统文件");
    EXPECT_EQ(grid.RowReason(1), L"");
    EXPECT_EQ(InfoTipOf(grid, 3), L"隐藏文件或系统文件");

    const auto focused = [&] { return ListView_GetNextItem(grid.hwnd(), -1, LVNI_FOCUSED) + 1; };
    // The focused row is where the next search starts; where each search
    // lands, wrapping round, is the shared logic's to test.
    const std::vector<std::pair<bool, int>> steps = { { true, 2 }, { true, 4 }, { false, 2 } };
    for (const auto &[forward, row] : steps) {
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE shift = keys[VK_SHIFT];
        keys[VK_SHIFT] = forward ? 0 : 0x80;
        SetKeyboardState(keys);
        SendMessageW(grid.hwnd(), WM_KEYDOWN, VK_F8, 1);
        keys[VK_SHIFT] = shift;
        SetKeyboardState(keys);
        EXPECT_EQ(focused(), row);
        EXPECT_EQ(ListView_GetSelectedCount(grid.hwnd()), 1u);
        EXPECT_NE(ListView_GetItemState(grid.hwnd(), row - 1, LVIS_SELECTED), 0u);
    }
    EXPECT_EQ(grid.ErrorRowsText(), L"ERROR\tC:\\App\\b.txt\t不存在\r\nERROR\tC:\\App\\d.dll\t隐藏文件或系统文件\r\n");
}

// The header row is row 0's height, though the header is not subclassed (the
// list sends its header a message per row, and a subclass makes each of them
// cost): it is sized by its font and draws its texts in the cells' font.
TEST(ResultListViewTest, TheHeaderRowTakesRowZerosHeightWithoutASubclass)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    grid.SetRows(3);
    HWND header = ListView_GetHeader(grid.hwnd());
    EXPECT_EQ(GetWindowLongPtrW(header, GWLP_WNDPROC), LONG_PTR(GetClassLongPtrW(header, GCLP_WNDPROC)));

    const struct {
        std::int32_t twips;
        int pixels; // at 96 dots per inch
    } heights[] = { { 350, 23 }, { 270, 18 }, { 600, 40 }, { 150, 10 }, { 0, 0 } };
    for (const auto &[twips, pixels] : heights) {
        grid.SetRowHeight(0, twips);
        RECT bounds {};
        GetWindowRect(header, &bounds);
        EXPECT_EQ(bounds.bottom - bounds.top, pixels) << twips;
        RECT item {};
        ASSERT_TRUE(ListView_GetItemRect(grid.hwnd(), 0, &item, LVIR_BOUNDS));
        EXPECT_GE(item.top, pixels) << twips; // the rows start below it
    }

    grid.SetRowHeight(0, 600);
    HDC dc = CreateCompatibleDC(nullptr);
    NMCUSTOMDRAW draw {};
    draw.hdr.hwndFrom = header;
    draw.hdr.idFrom = UINT_PTR(GetDlgCtrlID(header));
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.hdc = dc;
    draw.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(SendMessageW(grid.hwnd(), WM_NOTIFY, draw.hdr.idFrom, LPARAM(&draw)) & CDRF_NOTIFYITEMDRAW,
        CDRF_NOTIFYITEMDRAW);
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    EXPECT_EQ(SendMessageW(grid.hwnd(), WM_NOTIFY, draw.hdr.idFrom, LPARAM(&draw)) & CDRF_NEWFONT, CDRF_NEWFONT);
    const auto cellFont = HGDIOBJ(SendMessageW(grid.hwnd(), WM_GETFONT, 0, 0));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), cellFont);
    EXPECT_NE(HGDIOBJ(SendMessageW(header, WM_GETFONT, 0, 0)), cellFont); // a taller one sizes the header
    DeleteDC(dc);
}

// The reason F8 shows stands by its row only while the row stays there: a
// new run, scrolling and the system's tooltip time each take it away (as a
// key, a click or the focus leaving the grid do).
struct TipCase {
    const char *name;
    void (*then)(ResultListView &grid);
};

class ReasonTipTest : public ::testing::TestWithParam<TipCase> { };

TEST_P(ReasonTipTest, GoesWhenItsRowDoes)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    grid.SetRows(60);
    for (int row = 1; row < 60; ++row)
        host.write(row, 1, row == 2 ? "ERROR" : "OK", row == 2 ? kColourRed : kColourWhite);
    grid.SetRowReason(2, FailureReason {});
    HWND tip = grid.ReasonTipWindow();
    ASSERT_NE(tip, nullptr);
    // As from a button: the grid has no focus and gets no key.
    ASSERT_TRUE(grid.SelectError(true));
    ASSERT_TRUE(IsWindowVisible(tip));

    GetParam().then(grid);
    // The system's time is a timer's: wait for it as the message loop would.
    for (int waited = 0; IsWindowVisible(tip) && waited < 3000; waited += 20) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (IsWindowVisible(tip))
            Sleep(20);
    }
    EXPECT_FALSE(IsWindowVisible(tip));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReasonTipTest,
    ::testing::Values(TipCase { "ANewRun", [](ResultListView &grid) { grid.SetRows(1); } },
        TipCase { "Scrolled", [](ResultListView &grid) { SendMessageW(grid.hwnd(), WM_VSCROLL, SB_LINEDOWN, 0); } },
        TipCase { "Wheel",
            [](ResultListView &grid) { SendMessageW(grid.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0); } },
        TipCase { "ScrolledByTheWindow", [](ResultListView &grid) { ListView_Scroll(grid.hwnd(), 0, 40); } },
        TipCase { "TheSystemsTooltipTime",
            [](ResultListView &grid) {
                // A shorter time than the usual five seconds, shown anew.
                SendMessageW(grid.ReasonTipWindow(), TTM_SETDELAYTIME, TTDT_AUTOPOP, 200);
                grid.SelectError(true);
            } }),
    [](const ::testing::TestParamInfo<TipCase> &info) { return std::string(info.param.name); });

// A long reason wraps at the grid's width, in the tip F8 shows and in the
// infotip: a tooltip told no width stretches across the screen.
TEST(ResultListViewTest, ALongReasonWrapsAtTheGridsWidth)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    grid.SetRows(3);
    grid.SetRowReason(1, FailureReason {});
    grid.SetRowReason(2,
        FailureReason { FailureReason::Kind::Unreadable,
            "The request could not be performed because of an I/O device error on the disk that holds the folder "
            "of the program and its files",
            {}, -1, -1 });
    for (const int row : { 1, 2 })
        host.write(row, 1, "ERROR", kColourRed);
    RECT list {};
    GetClientRect(grid.hwnd(), &list);
    HWND tip = grid.ReasonTipWindow();
    const auto shownSize = [&] {
        RECT bounds {};
        GetWindowRect(tip, &bounds);
        return SIZE { bounds.right - bounds.left, bounds.bottom - bounds.top };
    };
    ASSERT_TRUE(grid.SelectError(true));
    const SIZE oneLine = shownSize();
    ASSERT_TRUE(grid.SelectError(true));
    ASSERT_EQ(ListView_GetNextItem(grid.hwnd(), -1, LVNI_FOCUSED), 1);
    const SIZE wrapped = shownSize();
    const auto maxWidth = SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0);
    EXPECT_GT(maxWidth, 0);
    EXPECT_LE(maxWidth, list.right - list.left);
    // The tip's own margins stand round the text's width.
    EXPECT_LE(wrapped.cx, list.right - list.left + 16);
    EXPECT_GE(wrapped.cy, oneLine.cy * 3 / 2);

    EXPECT_FALSE(InfoTipOf(grid, 1).empty());
    HWND infotip = ListView_GetToolTips(grid.hwnd());
    ASSERT_NE(infotip, nullptr);
    EXPECT_EQ(SendMessageW(infotip, TTM_GETMAXTIPWIDTH, 0, 0), maxWidth);
}

// A run's limit of rows: every one is there to be shown, and the control
// makes no window per row.
TEST(ResultListViewTest, HoldsAFullRunWithoutAWindowPerRow)
{
    const GridHost host;
    ResultListView &grid = *host.grid;
    constexpr int kResults = 32766;
    for (int n = 1; n <= kResults; ++n) {
        grid.SetRows(n + 1);
        grid.SetRow(n);
        grid.SetRowHeight(n, 270);
        grid.SetCol(0);
        grid.SetText("\\f" + std::to_string(n));
        grid.SetCol(1);
        grid.SetCellBackColor(n % 2 ? kColourWhite : kColourRed);
        grid.SetText(n % 2 ? "OK" : "ERROR");
    }
    EXPECT_EQ(ListView_GetItemCount(grid.hwnd()), kResults);
    EXPECT_EQ(host.shown(kResults - 1, 0), L"\\f32766");
    EXPECT_EQ(host.shown(kResults - 1, 1), L"ERROR");
    int children = 0;
    EnumChildWindows(
        grid.hwnd(), [](HWND, LPARAM count) -> BOOL { return ++*reinterpret_cast<int *>(count) > 0; },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_LE(children, 1); // the header
    ListView_EnsureVisible(grid.hwnd(), kResults - 1, FALSE);
    EXPECT_GT(ListView_GetTopIndex(grid.hwnd()), kResults - 30);
}

// A literal with the NULs inside it, less the one that ends it.
template <std::size_t N> std::wstring withNuls(const wchar_t (&text)[N])
{
    return std::wstring(text, N - 1);
}

struct FilterCase {
    const wchar_t *filter;
    std::wstring expected;
};

class DialogFilterTest : public ::testing::TestWithParam<FilterCase> { };

TEST_P(DialogFilterTest, PairsEndInNulsAndTheListInTwo)
{
    EXPECT_EQ(FilterForDialog(GetParam().filter), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Filters, DialogFilterTest,
    ::testing::Values(FilterCase { L"xml|*.xml", withNuls(L"xml\0*.xml\0\0") },
        FilterCase { L"a|*.a;*.b|all|*.*", withNuls(L"a\0*.a;*.b\0all\0*.*\0\0") },
        FilterCase { L"xml|*.xml|dangling", withNuls(L"xml\0*.xml\0\0") }, FilterCase { L"", std::wstring() }));

} // namespace
} // namespace tessarin::win32
