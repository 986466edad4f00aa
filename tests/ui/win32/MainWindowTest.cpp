// The native main window, driven through window messages as the system and
// the user drive it. Its windows are never shown: a shown window costs every
// test process seconds at its end under Wine.
#include "DemoTree.h"
#include "FakeOpenFileDialog.h"
#include "FakeRegistry.h"
#include "FakeServices.h"
#include "MainForm.h"
#include "ModalLoop.h"
#include "Platform.h"
#include "ReadableColours.h"
#include "ResultListView.h"
#include "TempTree.h"
#include "Translate.h"
#include "WindowTestSupport.h"
#include "WindowText.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessarin::win32 {
namespace {

using test::FakeWin32OpenFileDialog;
using test::SendDialogKey;
using test::TempTree;
using test::WriteDemoTree;

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// The About window's services when no viewer is to be found.
struct NoViewer {
    FakeRegistry registry;
    FakeProgramLauncher launcher;
    FakeMessageBox messageBox;
    std::unique_ptr<DirectorySearch> search = MakeDirectorySearch();
};

// The window, hidden, with a scripted dialog over a real demo tree.
class WindowFixture {
public:
    explicit WindowFixture(const std::wstring &executableFolder = L"C:\\tool")
    {
        auto dialog = std::make_unique<FakeWin32OpenFileDialog>();
        m_dialog = dialog.get();
        MainWindowServices services;
        services.cdl = std::move(dialog);
        services.registry = &m_noViewer.registry;
        services.launcher = &m_noViewer.launcher;
        services.search = m_noViewer.search.get();
        services.messageBox = &m_noViewer.messageBox;
        services.showAbout = false;
        m_window = std::make_unique<frmMain>(FromWindowText(executableFolder), std::move(services));
        WriteDemoTree(m_tree);
    }

    HWND control(const char *name) const
    {
        HWND found = m_window->Control(name);
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    std::wstring text(const char *name) const { return WindowTextOf(control(name)); }
    void setText(const char *name, const std::wstring &text) const { SetWindowTextW(control(name), text.c_str()); }
    void click(const char *name) const { SendMessageW(control(name), BM_CLICK, 0, 0); }
    HWND list() const { return m_window->Grid().hwnd(); }

    std::wstring rootText() const { return m_tree.root().wstring(); }
    void removeFile(const char *relative) const { std::filesystem::remove(m_tree.root() / relative); }
    void fillBoxes(const std::wstring &manifest = L"Test.xml") const
    {
        setText("txtPath", rootText());
        setText("txtXML", rootText() + L'\\' + manifest);
    }

    // The summary's colour as the window hands it to the label for drawing.
    COLORREF drawnSummaryColour() const
    {
        HDC dc = CreateCompatibleDC(nullptr);
        SendMessageW(m_window->hwnd(), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control("labShow")));
        const COLORREF colour = GetTextColor(dc);
        DeleteDC(dc);
        return colour;
    }

    // The summary's text and background as the window hands them to the
    // label, and whether the brush it returns paints that background.
    forms::TextColours drawnSummary(bool &brushMatches) const
    {
        HDC dc = CreateCompatibleDC(nullptr);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(m_window->hwnd(), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control("labShow"))));
        const forms::TextColours colours { GetTextColor(dc), GetBkColor(dc) };
        DeleteDC(dc);
        LOGBRUSH painted {};
        brushMatches = GetObjectW(brush, sizeof painted, &painted) == sizeof painted && painted.lbColor == colours.back;
        return colours;
    }

    // What the list view shows in a cell; row 0 is the header row.
    std::wstring shown(int row, int col) const
    {
        wchar_t buffer[512] = {};
        if (row == 0) {
            LVCOLUMNW column {};
            column.mask = LVCF_TEXT;
            column.pszText = buffer;
            column.cchTextMax = 512;
            ListView_GetColumn(list(), col, &column);
        } else {
            ListView_GetItemText(list(), row - 1, col, buffer, 512);
        }
        return buffer;
    }
    // The background the list view is told to paint a cell in.
    COLORREF shownBack(int row, int col) const { return shownColours(row, col).back; }
    // The text colour and background the list view is told to paint a cell
    // in, in a paint that starts afresh (and so looks at the system's mode).
    forms::TextColours shownColours(int row, int col) const
    {
        NMLVCUSTOMDRAW start {};
        start.nmcd.hdr.hwndFrom = list();
        start.nmcd.hdr.idFrom = UINT_PTR(GetDlgCtrlID(list()));
        start.nmcd.hdr.code = NM_CUSTOMDRAW;
        start.nmcd.dwDrawStage = CDDS_PREPAINT;
        SendMessageW(m_window->hwnd(), WM_NOTIFY, start.nmcd.hdr.idFrom, LPARAM(&start));
        NMLVCUSTOMDRAW draw {};
        draw.nmcd.hdr.hwndFrom = list();
        draw.nmcd.hdr.idFrom = UINT_PTR(GetDlgCtrlID(list()));
        draw.nmcd.hdr.code = NM_CUSTOMDRAW;
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
        draw.nmcd.dwItemSpec = DWORD_PTR(row - 1);
        draw.iSubItem = col;
        SendMessageW(m_window->hwnd(), WM_NOTIFY, draw.nmcd.hdr.idFrom, LPARAM(&draw));
        return { draw.clrText, draw.clrTextBk };
    }

    NoViewer m_noViewer;
    TempTree m_tree;
    FakeWin32OpenFileDialog *m_dialog = nullptr;
    std::unique_ptr<frmMain> m_window;
};

// The boxes and the header row as the shared load fills them (every folder's
// case is in the shared logic's tests), in the list view's columns.
TEST(LoadTest, FillsTheBoxesAndTheHeaderRow)
{
    const WindowFixture w(L"C:\\检查 工具");

    EXPECT_EQ(w.text("txtPath"), L"C:\\检查 工具");
    EXPECT_EQ(w.text("txtXML"), L"C:\\检查 工具\\Test.xml");
    EXPECT_EQ(w.text("labShow"), L"结果说明：");
    EXPECT_EQ(WindowTextOf(w.m_window->hwnd()), L"Tessarin");

    const ResultListView &grid = w.m_window->Grid();
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(w.shown(0, 0), L"文件路径");
    EXPECT_EQ(w.shown(0, 1), L"结果");
    EXPECT_EQ(grid.RowHeight(0), 350);
    EXPECT_EQ(grid.ColWidth(0), 6700);
    EXPECT_EQ(ListView_GetItemCount(w.list()), 1);
    EXPECT_EQ(w.shown(1, 0), L"");
    EXPECT_EQ(w.shownBack(1, 1), GetSysColor(COLOR_WINDOW));
}

// At 96 dots per inch every control stands where its twips put it, the
// client area is 572 by 531 and the user cannot resize the window.
TEST(WindowLayoutTest, ClientAreaFrameAndGridAtStandardDensity)
{
    const WindowFixture w;
    HWND window = w.m_window->hwnd();
    ASSERT_EQ(GetDpiForWindow(window), 96u) << "the test display runs at 96 dots per inch";
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 572);
    EXPECT_EQ(client.bottom, 531);
    const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);

    HWND header = ListView_GetHeader(w.list());
    RECT headerRect;
    GetWindowRect(header, &headerRect);
    EXPECT_EQ(headerRect.bottom - headerRect.top, 23);
    EXPECT_EQ(ListView_GetColumnWidth(w.list(), 0), 447);
    EXPECT_EQ(ListView_GetColumnWidth(w.list(), 1), 64);
    RECT item;
    ASSERT_TRUE(ListView_GetItemRect(w.list(), 0, &item, LVIR_BOUNDS));
    EXPECT_EQ(item.bottom - item.top, 18);
}

struct PlaceCase {
    const char *name;
    const wchar_t *windowClass;
    const wchar_t *caption; // nullptr: not compared
    RECT pixels; // in the window's client area at 96 dots per inch
};

class ControlPlaceTest : public ::testing::TestWithParam<PlaceCase> { };

TEST_P(ControlPlaceTest, KindCaptionAndPlace)
{
    const WindowFixture w;
    const PlaceCase &c = GetParam();
    HWND control = w.control(c.name);
    wchar_t windowClass[64];
    GetClassNameW(control, windowClass, 64);
    EXPECT_STREQ(windowClass, c.windowClass);
    if (c.caption != nullptr) {
        EXPECT_EQ(WindowTextOf(control), c.caption);
    }
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, w.m_window->hwnd(), reinterpret_cast<POINT *>(&rect), 2);
    EXPECT_EQ(rect.left, c.pixels.left);
    EXPECT_EQ(rect.top, c.pixels.top);
    EXPECT_EQ(rect.right, c.pixels.right);
    EXPECT_EQ(rect.bottom, c.pixels.bottom);
}

// Controls inside Frame1 (at 120, 1080) add its place to theirs.
INSTANTIATE_TEST_SUITE_P(Controls, ControlPlaceTest,
    ::testing::Values(PlaceCase { "Label1", L"Static", L"文件路径：", { 8, 8, 73, 25 } },
        PlaceCase { "txtPath", L"Edit", nullptr, { 80, 8, 553, 33 } },
        PlaceCase { "Label2", L"Static", L"输入文件：", { 8, 40, 73, 65 } },
        PlaceCase { "txtXML", L"Edit", nullptr, { 80, 40, 473, 65 } },
        PlaceCase { "btnOpen", L"Button", L"打开XML", { 480, 40, 553, 65 } },
        PlaceCase { "Frame1", L"Button", L"检查结果：", { 8, 72, 561, 489 } },
        PlaceCase { "labShow", L"Static", L"结果说明：", { 24, 96, 545, 137 } },
        PlaceCase { "Line1", L"TessarinLine", nullptr, { 16, 152, 553, 153 } },
        PlaceCase { "MSFlexGridResult", L"SysListView32", nullptr, { 16, 160, 553, 473 } },
        PlaceCase { "btnOk", L"Button", L"检查", { 72, 496, 145, 521 } },
        PlaceCase { "btnUnload", L"Button", L"关闭", { 248, 496, 321, 521 } },
        PlaceCase { "btnAbout", L"Button", L"关于", { 424, 496, 497, 521 } }),
    [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

TEST(WindowKeysTest, TabVisitsTheControlsInTabOrder)
{
    const WindowFixture w;
    HWND window = w.m_window->hwnd();
    std::vector<HWND> visited;
    HWND at = w.control("txtPath");
    for (int i = 0; i < 7; ++i) {
        at = GetNextDlgTabItem(window, at, FALSE);
        visited.push_back(at);
    }
    const std::vector<HWND> expected = { w.control("btnOk"), w.control("btnUnload"), w.control("btnOpen"),
        w.control("txtXML"), w.control("MSFlexGridResult"), w.control("btnAbout"), w.control("txtPath") };
    EXPECT_EQ(visited, expected);
    // Labels, the frame and the line never take the focus.
    for (const char *name : { "Label1", "Label2", "Frame1", "labShow", "Line1" }) {
        EXPECT_FALSE(GetWindowLongPtrW(w.control(name), GWL_STYLE) & WS_TABSTOP) << name;
    }
    EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0), MAKELRESULT(w.m_window->ControlId("btnOk"), DC_HASDEFID));
}

// F8 from any control of the window finds the errors of the last run; a new
// run starts with nothing selected.
TEST(WindowKeysTest, F8FromTheBoxesFindsTheErrors)
{
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");
    const auto f8 = [&](HWND target) {
        MSG message {};
        message.hwnd = target;
        message.message = WM_KEYDOWN;
        message.wParam = VK_F8;
        return TranslateErrorKey(w.m_window->hwnd(), message);
    };
    const auto focusedRow = [&] { return ListView_GetNextItem(w.list(), -1, LVNI_FOCUSED) + 1; };
    ASSERT_TRUE(f8(w.control("txtPath")));
    EXPECT_EQ(focusedRow(), 3); // \bin\plugins(文件个数)
    ASSERT_TRUE(f8(w.control("btnOk")));
    EXPECT_EQ(focusedRow(), 4);
    EXPECT_EQ(w.m_window->Grid().RowReason(4), L"不存在");
    // Another key takes its usual way.
    MSG other {};
    other.hwnd = w.control("txtPath");
    other.message = WM_KEYDOWN;
    other.wParam = VK_F7;
    EXPECT_FALSE(TranslateErrorKey(w.m_window->hwnd(), other));

    w.click("btnOk");
    EXPECT_EQ(ListView_GetSelectedCount(w.list()), 0u);
    EXPECT_EQ(ListView_GetNextItem(w.list(), -1, LVNI_FOCUSED), -1);
}

// The clipboard's text; "" when it holds none.
std::wstring clipboardText()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        text = static_cast<const wchar_t *>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// F8 takes the focus to the row it found, so that Ctrl+C, pressed next as a
// user would, copies that row and not the text box's selection.
TEST(WindowKeysTest, CtrlCAfterF8CopiesTheRowFound)
{
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");
    const std::wstring bin = w.rootText() + L"\\bin";
    for (const char *from : { "txtPath", "btnOk" }) {
        SCOPED_TRACE(from);
        SendMessageW(w.m_window->hwnd(), WM_NEXTDLGCTL, WPARAM(w.control(from)), TRUE);
        ASSERT_EQ(GetFocus(), w.control(from));
        ListView_SetItemState(w.list(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        MSG f8 {};
        f8.hwnd = GetFocus();
        f8.message = WM_KEYDOWN;
        f8.wParam = VK_F8;
        ASSERT_TRUE(TranslateErrorKey(w.m_window->hwnd(), f8));
        EXPECT_EQ(GetFocus(), w.list());
        BYTE keys[256];
        GetKeyboardState(keys);
        const BYTE control = keys[VK_CONTROL];
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(GetFocus(), WM_KEYDOWN, 'C', 1);
        keys[VK_CONTROL] = control;
        SetKeyboardState(keys);
        EXPECT_EQ(clipboardText(), L"ERROR\t" + bin + L"\\plugins(文件个数)\r\n");
    }
    // The tab order is as before: the grid's neighbours are the boxes' own.
    EXPECT_EQ(GetNextDlgTabItem(w.m_window->hwnd(), w.list(), FALSE), w.control("btnAbout"));
}

// The reason F8 showed belongs to this window: another window opening over
// it, or the window losing the activation, takes the reason away.
struct OtherWindowCase {
    const char *name;
    const char *button; // nullptr: the window is deactivated instead
};

class ReasonTipWindowTest : public ::testing::TestWithParam<OtherWindowCase> { };

TEST_P(ReasonTipWindowTest, GoesWhenAnotherWindowComes)
{
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");
    HWND tip = w.m_window->Grid().ReasonTipWindow();
    SendMessageW(w.m_window->hwnd(), WM_COMMAND, MAKEWPARAM(kErrorKeyCommand, 0), 0);
    ASSERT_TRUE(IsWindowVisible(tip));

    bool shownOverTheOther = true;
    const auto look = [&] { shownOverTheOther = IsWindowVisible(tip) != FALSE; };
    w.m_dialog->m_onShow = look;
    test::WhenLoopRuns whileOpen([&] {
        if (HWND about = w.m_window->AboutWindow()) {
            look();
            PostMessageW(about, WM_COMMAND, IDCANCEL, 0);
        }
    });
    test::WhenLoopRuns guard(
        [&] {
            if (HWND about = w.m_window->AboutWindow())
                DestroyWindow(about);
        },
        10'000);
    if (GetParam().button != nullptr) {
        w.click(GetParam().button);
    } else {
        SendMessageW(w.m_window->hwnd(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        look();
    }
    EXPECT_FALSE(shownOverTheOther);
    EXPECT_FALSE(IsWindowVisible(tip));
}

INSTANTIATE_TEST_SUITE_P(Ways, ReasonTipWindowTest,
    ::testing::Values(OtherWindowCase { "About", "btnAbout" }, OtherWindowCase { "FileDialog", "btnOpen" },
        OtherWindowCase { "Deactivated", nullptr }),
    [](const ::testing::TestParamInfo<OtherWindowCase> &info) { return std::string(info.param.name); });

struct EnterCase {
    const char *name;
    const char *control;
    UINT message; // 0: a click on the control
    WPARAM key;
};

class EnterTest : public ::testing::TestWithParam<EnterCase> { };

TEST_P(EnterTest, RunsTheCheckLikeTheButton)
{
    const WindowFixture w;
    w.fillBoxes();
    const EnterCase &c = GetParam();
    if (c.message == 0)
        w.click(c.control);
    else
        EXPECT_TRUE(SendDialogKey(w.m_window->hwnd(), w.control(c.control), c.message, c.key));

    EXPECT_EQ(w.text("labShow"), L"共检查文件数为：5");
    EXPECT_EQ(w.m_window->Grid().Rows(), 6);
    EXPECT_EQ(w.m_dialog->m_shows, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterTest,
    ::testing::Values(EnterCase { "ClickOnBtnOk", "btnOk", 0, 0 },
        EnterCase { "ReturnInTxtPath", "txtPath", WM_KEYDOWN, VK_RETURN },
        EnterCase { "ReturnInTxtXML", "txtXML", WM_KEYDOWN, VK_RETURN },
        EnterCase { "ReturnInTheGrid", "MSFlexGridResult", WM_KEYDOWN, VK_RETURN }),
    [](const ::testing::TestParamInfo<EnterCase> &info) { return std::string(info.param.name); });

TEST(WindowKeysTest, ReturnOnAnotherFocusedButtonPressesThatButton)
{
    const WindowFixture w;
    w.fillBoxes();
    // As Tab moves the focus: the focused button becomes the default one.
    SendMessageW(w.m_window->hwnd(), WM_NEXTDLGCTL, WPARAM(w.control("btnOpen")), TRUE);
    ASSERT_EQ(GetFocus(), w.control("btnOpen"));
    SendDialogKey(w.m_window->hwnd(), w.control("btnOpen"), WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(w.m_dialog->m_shows, 1);
    EXPECT_EQ(w.text("labShow"), L"结果说明：");
}

TEST(WindowKeysTest, EscapeDoesNothing)
{
    const WindowFixture w;
    SendDialogKey(w.m_window->hwnd(), w.control("txtPath"), WM_KEYDOWN, VK_ESCAPE);
    SendMessageW(w.m_window->hwnd(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(w.m_window->hwnd()));
    EXPECT_EQ(w.text("labShow"), L"结果说明：");
    EXPECT_EQ(w.text("txtPath"), L"C:\\tool");
}

struct ExpectedRow {
    const wchar_t *path;
    const wchar_t *status;
};

void expectRows(const WindowFixture &w, const std::vector<ExpectedRow> &rows)
{
    const ResultListView &grid = w.m_window->Grid();
    ASSERT_EQ(grid.Rows(), std::int64_t(rows.size()) + 1);
    ASSERT_EQ(ListView_GetItemCount(w.list()), int(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = int(i) + 1;
        const bool ok = std::wstring(rows[i].status) == L"OK";
        EXPECT_EQ(w.shown(row, 0), rows[i].path) << row;
        EXPECT_EQ(w.shown(row, 1), rows[i].status) << row;
        EXPECT_EQ(grid.CellBackColor(row, 0), forms::kDefaultColour) << row;
        EXPECT_EQ(w.shownBack(row, 0), GetSysColor(COLOR_WINDOW)) << row;
        EXPECT_EQ(w.shownBack(row, 1), ok ? kWhite : kRed) << row;
        EXPECT_EQ(grid.RowHeight(row), 270) << row;
    }
}

// A run's rows reach the list view with their colours and heights; what
// each run writes, a shorter one included, is the shared logic's to test.
TEST(WindowRunTest, RowsOfARunReachTheView)
{
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");
    expectRows(w,
        { { L"\\bin(文件个数)", L"OK" }, { L"\\bin\\demo.exe", L"OK" }, { L"\\bin\\plugins(文件个数)", L"ERROR" },
            { L"\\bin\\plugins\\core.dll", L"ERROR" }, { L"\\bin\\demo.cfg", L"OK" } });
    EXPECT_EQ(w.m_window->Grid().Row(), 5);
    EXPECT_EQ(w.m_window->Grid().Col(), 1);
}

// The label shows the summary on two lines, red after errors and in the
// window text colour after none; the summary of each kind of run is the
// shared logic's to test.
TEST(WindowRunTest, SummaryTextAndColourAfterErrorsAndAfterNone)
{
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");
    EXPECT_EQ(w.text("labShow"), L"共检查文件数为：5\r\n其中共有2处错误，请仔细检查。");
    EXPECT_EQ(w.drawnSummaryColour(), kRed);

    w.m_tree.file("bin/plugins/core.dll", "core");
    w.click("btnOk");
    EXPECT_EQ(w.text("labShow"), L"共检查文件数为：5");
    EXPECT_EQ(w.drawnSummaryColour(), GetSysColor(COLOR_WINDOWTEXT));
}

// A failed count's reason ends with the names the manifest does not list,
// told to the grid once the folder is left.
TEST(WindowRunTest, FailedCountNamesTheUnlistedFiles)
{
    const WindowFixture w;
    w.m_tree.file("bin/extra.dll");
    w.fillBoxes();
    w.click("btnOk");
    ASSERT_EQ(w.shown(1, 0), L"\\bin(文件个数)");
    ASSERT_EQ(w.shown(1, 1), L"ERROR");
    const std::wstring reason = w.m_window->Grid().RowReason(1);
    const std::wstring note = L"；清单未列出：extra.dll";
    ASSERT_GT(reason.size(), note.size()) << FromWindowText(reason);
    EXPECT_EQ(reason.substr(reason.size() - note.size()), note) << FromWindowText(reason);
}

// Sets system colours for a scope, as a user's choice of scheme does, and
// puts the old ones back.
class SchemeColours {
public:
    SchemeColours(std::initializer_list<std::pair<int, COLORREF>> colours)
    {
        for (const auto &[element, colour] : colours) {
            m_elements.push_back(element);
            m_old.push_back(GetSysColor(element));
            m_new.push_back(colour);
        }
        SetSysColors(int(m_elements.size()), m_elements.data(), m_new.data());
    }
    ~SchemeColours() { SetSysColors(int(m_elements.size()), m_elements.data(), m_old.data()); }
    SchemeColours(const SchemeColours &) = delete;
    SchemeColours &operator=(const SchemeColours &) = delete;

private:
    std::vector<int> m_elements;
    std::vector<COLORREF> m_old;
    std::vector<COLORREF> m_new;
};

// A dark scheme (light text on dark windows and faces): the OK and ERROR
// cells keep their white and red with dark text on them, a cell without a
// colour of its own takes the scheme's pair, and the red summary gets a
// background it reads on.
TEST(WindowColoursTest, DarkSchemeKeepsEveryTextReadable)
{
    const SchemeColours dark { { COLOR_WINDOW, RGB(30, 30, 30) }, { COLOR_WINDOWTEXT, RGB(255, 255, 255) },
        { COLOR_BTNFACE, RGB(60, 60, 60) }, { COLOR_BTNTEXT, RGB(255, 255, 255) } };
    ASSERT_EQ(GetSysColor(COLOR_WINDOW), RGB(30, 30, 30));
    const WindowFixture w;
    w.removeFile("bin/plugins/core.dll");
    w.fillBoxes();
    w.click("btnOk");

    // Row 1 passed, row 3 failed.
    for (const int row : { 1, 3 }) {
        const forms::TextColours cell = w.shownColours(row, 1);
        EXPECT_EQ(cell.back, row == 1 ? kWhite : kRed) << row;
        EXPECT_GE(forms::ContrastRatio(cell.text, cell.back), 4.5) << row;
    }
    EXPECT_EQ(w.shownColours(1, 0), (forms::TextColours { RGB(255, 255, 255), RGB(30, 30, 30) }));

    bool brushMatches = false;
    const forms::TextColours summary = w.drawnSummary(brushMatches);
    EXPECT_EQ(summary.text, kRed);
    EXPECT_GE(forms::ContrastRatio(summary.text, summary.back), forms::kLeastContrast);
    EXPECT_TRUE(brushMatches);
    // The other labels keep the scheme's colours.
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageW(w.m_window->hwnd(), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(w.control("Label1")));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(60, 60, 60));
    DeleteDC(dc);
}

// Under the high-contrast mode every colour is the user's: programs are to
// draw in one pair of system colours, so the cells and the summary take
// them and the status word alone tells OK from ERROR.
TEST(WindowColoursTest, HighContrastModeDrawsInTheSystemPair)
{
    HIGHCONTRASTW contrast {};
    contrast.cbSize = sizeof contrast;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0));
    const DWORD before = contrast.dwFlags;
    contrast.dwFlags |= HCF_HIGHCONTRASTON;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    HIGHCONTRASTW now {};
    now.cbSize = sizeof now;
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof now, &now, 0);
    if ((now.dwFlags & HCF_HIGHCONTRASTON) == 0)
        GTEST_SKIP() << "the system does not turn the high-contrast mode on (Wine does not implement "
                        "SPI_SETHIGHCONTRAST)";
    const SchemeColours scheme { { COLOR_WINDOW, RGB(0, 0, 0) }, { COLOR_WINDOWTEXT, RGB(255, 255, 0) },
        { COLOR_BTNFACE, RGB(0, 0, 0) } };
    {
        const WindowFixture w;
        w.removeFile("bin/plugins/core.dll");
        w.fillBoxes();
        w.click("btnOk");
        const forms::TextColours pair { RGB(255, 255, 0), RGB(0, 0, 0) };
        EXPECT_EQ(w.shownColours(1, 1), pair);
        EXPECT_EQ(w.shownColours(3, 1), pair);
        bool brushMatches = false;
        EXPECT_EQ(w.drawnSummary(brushMatches), pair);
        EXPECT_TRUE(brushMatches);
    }
    contrast.dwFlags = before;
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof contrast, &contrast, 0);
}

// The browse is the shared one (its cases are in the shared logic's tests);
// the window wires btnOpen to it with its UTF-16 texts of the description and
// puts the dialog's path into the box as the system gave it.
TEST(BrowseTest, ChosenFileReplacesTheBoxAndCancelChangesNothing)
{
    const WindowFixture w;
    w.setText("txtXML", L"typed.xml");
    w.m_dialog->m_answers = { L"D:\\data\\清单.xml", L"" };
    w.click("btnOpen");
    EXPECT_EQ(w.text("txtXML"), L"D:\\data\\清单.xml");
    w.click("btnOpen");

    EXPECT_EQ(w.text("txtXML"), L"D:\\data\\清单.xml");
    EXPECT_EQ(w.m_dialog->m_shows, 2);
    EXPECT_EQ(w.m_dialog->m_filter, L"xml|*.xml");
    EXPECT_EQ(w.m_dialog->m_title, L"打开XML文件");
}

// A dialog that cannot be shown: its error is told in a message box over the
// window, as any handler's is, and the box keeps its text. The message box is
// this test's one shown window. The error's words are the engine's text
// (the ANSI code page), as the window's translated texts are.
TEST(BrowseTest, FailedDialogIsToldAndTheBoxStays)
{
    const WindowFixture w;
    w.setText("txtXML", L"typed.xml");
    w.m_dialog->m_onShow
        = [] { throw std::runtime_error(Translate("the system's open-file dialog is not available")); };
    test::SeenMessageBox seen;
    const test::WhenMessageBoxShown answer(seen);
    w.click("btnOpen");

    EXPECT_EQ(seen.text, L"系统的打开文件对话框不可用");
    EXPECT_EQ(seen.title, L"Tessarin");
    EXPECT_EQ(seen.owner, w.m_window->hwnd());
    EXPECT_EQ(w.text("txtXML"), L"typed.xml");
    EXPECT_EQ(w.m_dialog->m_shows, 1);
}

struct CloseCase {
    const char *name;
    bool checkFirst;
    bool closeBox; // the title bar's close box instead of btnUnload
};

class CloseTest : public ::testing::TestWithParam<CloseCase> { };

TEST_P(CloseTest, UnloadsTheWindowWithoutAsking)
{
    const WindowFixture w;
    w.fillBoxes();
    if (GetParam().checkFirst)
        w.click("btnOk");
    HWND window = w.m_window->hwnd();
    if (GetParam().closeBox)
        SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        w.click("btnUnload");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(w.m_window->hwnd(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
    ::testing::Values(CloseCase { "BtnUnload", false, false }, CloseCase { "BtnUnloadAfterACheck", true, false },
        CloseCase { "CloseBox", false, true }),
    [](const ::testing::TestParamInfo<CloseCase> &info) { return std::string(info.param.name); });

struct AboutCloseCase {
    const char *name;
    UINT message; // WM_KEYDOWN with key, WM_SYSCOMMAND (close box), or BM_CLICK on cmdOK
    WPARAM key;
};

class AboutModalTest : public ::testing::TestWithParam<AboutCloseCase> { };

// The About button opens the About window modally: while it is open the main
// window takes no input; each way of closing it gives the input back.
TEST_P(AboutModalTest, HoldsTheMainWindowUntilClosed)
{
    const WindowFixture w;
    HWND main = w.m_window->hwnd();
    bool mainEnabledWhileOpen = true;
    std::wstring caption;
    HWND owner = nullptr;
    bool sawTaskbarStyle = true;
    const AboutCloseCase c = GetParam();
    test::WhenLoopRuns whileOpen([&] {
        HWND about = w.m_window->AboutWindow();
        if (about == nullptr)
            return;
        mainEnabledWhileOpen = IsWindowEnabled(main) != FALSE;
        caption = WindowTextOf(about);
        owner = GetWindow(about, GW_OWNER);
        sawTaskbarStyle = (GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
        HWND cmdOK = GetDlgItem(about, kFirstControlId + 3);
        if (c.message == WM_KEYDOWN)
            PostMessageW(cmdOK, WM_KEYDOWN, c.key, 1);
        else if (c.message == WM_SYSCOMMAND)
            PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageW(cmdOK, BM_CLICK, 0, 0);
    });
    // Never leave a modal loop behind, whatever happens above.
    test::WhenLoopRuns guard(
        [&] {
            if (HWND about = w.m_window->AboutWindow())
                DestroyWindow(about);
        },
        10'000);

    w.click("btnAbout");

    EXPECT_FALSE(mainEnabledWhileOpen);
    EXPECT_EQ(caption, L"关于");
    EXPECT_EQ(owner, main);
    EXPECT_FALSE(sawTaskbarStyle);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(w.m_window->AboutWindow(), nullptr);
    EXPECT_EQ(test::FindThreadWindow(frmAbout::kClassName), nullptr);
    EXPECT_TRUE(w.m_noViewer.messageBox.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutModalTest,
    ::testing::Values(AboutCloseCase { "Escape", WM_KEYDOWN, VK_ESCAPE },
        AboutCloseCase { "Return", WM_KEYDOWN, VK_RETURN }, AboutCloseCase { "CloseBox", WM_SYSCOMMAND, 0 },
        AboutCloseCase { "CmdOK", BM_CLICK, 0 }),
    [](const ::testing::TestParamInfo<AboutCloseCase> &info) { return std::string(info.param.name); });

// Opened from the main window, the About window tells of a missing viewer in
// its message box and stays open.
TEST(AboutModalTest, MissingViewerShowsTheMessageAndTheWindowStays)
{
    const WindowFixture w;
    bool stayedOpen = false;
    test::WhenLoopRuns whileOpen([&] {
        HWND about = w.m_window->AboutWindow();
        if (about == nullptr)
            return;
        HWND cmdSysInfo = GetDlgItem(about, kFirstControlId + 4);
        SendMessageW(cmdSysInfo, BM_CLICK, 0, 0);
        SendMessageW(cmdSysInfo, BM_CLICK, 0, 0);
        stayedOpen = IsWindow(about) != FALSE;
        PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    test::WhenLoopRuns guard(
        [&] {
            if (HWND about = w.m_window->AboutWindow())
                DestroyWindow(about);
        },
        10'000);

    w.click("btnAbout");

    EXPECT_TRUE(stayedOpen);
    const std::vector<std::string> expected(2, "System Information Is Unavailable At This Time");
    EXPECT_EQ(w.m_noViewer.messageBox.shown, expected);
    EXPECT_TRUE(w.m_noViewer.launcher.launched.empty());
}

// Per-monitor awareness: told that its monitor's density changed, the window
// lays itself out again from the twips.
TEST(WindowLayoutTest, ANewDensityPlacesEveryControlFromItsTwips)
{
    const WindowFixture w;
    HWND window = w.m_window->hwnd();
    RECT suggested { 100, 100, 1000, 900 };
    // 120 dots per inch: the window still fits the test display's screen.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), LPARAM(&suggested));

    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 715); // 8580 twips
    EXPECT_EQ(client.bottom, 664); // 7965
    RECT box;
    GetWindowRect(w.control("txtPath"), &box);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT *>(&box), 2);
    EXPECT_EQ(box.left, 100); // 1200
    EXPECT_EQ(box.right, 691); // 1200 + 7095
    EXPECT_EQ(ListView_GetColumnWidth(w.list(), 0), 558); // 6700
    HWND header = ListView_GetHeader(w.list());
    RECT headerRect;
    GetWindowRect(header, &headerRect);
    EXPECT_EQ(headerRect.bottom - headerRect.top, 29); // 350
}

} // namespace
} // namespace tessarin::win32
