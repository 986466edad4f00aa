// The native About window: its texts, layout, rule and keys, and its message
// box. Driven through window messages, never shown but for the message box.
#include "AboutForm.h"
#include "FakeRegistry.h"
#include "FakeServices.h"
#include "LineWindow.h"
#include "Platform.h"
#include "Win32MessageBox.h"
#include "WindowTestSupport.h"
#include "WindowText.h"
#include "frmAbout.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessarin::win32 {
namespace {

// Builds the About window over fake registry, launcher and message box, then reads its state back
// through window handles and messages. AboutFixture gives each test a window and fakes of its own,
// so nothing recorded in one test reaches the next. One parameterised test covers text, colour and
// place control by control; the others cover the frame, the tab order, the rule and both outcomes
// of cmdSysInfo. The last test leaves the fixture out and shows a real Win32MessageBox with the
// same text the fake is expected to record.
const std::string kUnavailable = "System Information Is Unavailable At This Time";

// Declaration order matters: about is initialised from the members above it, including the
// dereferenced search, and so must stay last. It is then also destroyed first, while they still
// exist.
struct AboutFixture {
    FakeRegistry registry;
    FakeProgramLauncher launcher;
    FakeMessageBox messageBox;
    std::unique_ptr<DirectorySearch> search = MakeDirectorySearch();
    frmAbout about { nullptr, registry, launcher, *search, messageBox };

    HWND control(const char *name) const { return about.Control(name); }
};

struct TextCase {
    const char *name;
    const wchar_t *text;
    // CLR_INVALID skips the colour check, as for the two buttons.
    COLORREF colour;
    // Edges in client pixels, not a size: lblTitle's 32 to 291 is 259 pixels wide.
    RECT pixels;
};

class AboutTextTest : public ::testing::TestWithParam<TextCase> { };

TEST_P(AboutTextTest, CaptionColourAndPlace)
{
    const AboutFixture f;
    const TextCase &c = GetParam();
    HWND control = f.control(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(WindowTextOf(control), c.text);
    if (c.colour != CLR_INVALID) {
        HDC dc = CreateCompatibleDC(nullptr);
        // The parent answers this message by setting the text colour on the device context it is
        // handed, so a memory context catches the colour without any painting.
        SendMessageW(f.about.hwnd(), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control));
        EXPECT_EQ(GetTextColor(dc), c.colour);
        DeleteDC(dc);
    }
    RECT rect;
    GetWindowRect(control, &rect);
    // A RECT is passed as two points, top left and bottom right, to turn screen coordinates into
    // the window's client coordinates.
    MapWindowPoints(nullptr, f.about.hwnd(), reinterpret_cast<POINT *>(&rect), 2);
    EXPECT_EQ(rect.left, c.pixels.left);
    EXPECT_EQ(rect.top, c.pixels.top);
    EXPECT_EQ(rect.right, c.pixels.right);
    EXPECT_EQ(rect.bottom, c.pixels.bottom);
}

// The control's name becomes the end of the test's name, so each case needs a different one. The
// version label is compared with the system's current text colour, the other two labels with fixed
// black.
INSTANTIATE_TEST_SUITE_P(Controls, AboutTextTest,
    ::testing::Values(TextCase { "lblTitle", L"Tessarin", RGB(0, 0, 0), { 32, 16, 291, 48 } },
        TextCase { "lblVersion", L"Version：2004", GetSysColor(COLOR_WINDOWTEXT), { 32, 52, 291, 67 } },
        TextCase { "lblDescription", L"功能：主要是针对程序安装后文件的检查。           联系：support@example.org",
            RGB(0, 0, 0), { 32, 80, 291, 115 } },
        TextCase { "cmdOK", L"关闭", CLR_INVALID, { 48, 144, 132, 167 } },
        TextCase { "cmdSysInfo", L"&系统...", CLR_INVALID, { 200, 144, 283, 167 } }),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST(AboutWindowTest, FrameAndStoredPlace)
{
    const AboutFixture f;
    HWND window = f.about.hwnd();
    EXPECT_EQ(WindowTextOf(window), L"关于");
    RECT client;
    GetClientRect(window, &client);
    // At 96 dots per inch a pixel is 15 twips, so 4695 / 15 = 313; the other twips noted here
    // convert the same way.
    EXPECT_EQ(client.right, 313); // 4695 twips
    EXPECT_EQ(client.bottom, 180); // 2700
    POINT origin { 0, 0 };
    // This gives the screen place of the client area's corner, not of the outer frame: 2340 / 15 =
    // 156 across and 1935 / 15 = 129 down.
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 156); // 2340
    EXPECT_EQ(origin.y, 129); // 1935
    const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE));
    EXPECT_TRUE(style & WS_SYSMENU);
    // Fails if even one of the three bits is set.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
}

TEST(AboutWindowTest, OnlyTheButtonsTakeFocusCmdOkFirstAndDefault)
{
    const AboutFixture f;
    HWND window = f.about.hwnd();
    // With no starting control the search returns the first tab stop.
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    EXPECT_EQ(first, f.control("cmdOK"));
    EXPECT_EQ(GetNextDlgTabItem(window, first, FALSE), f.control("cmdSysInfo"));
    // Coming back to cmdOK after one more step shows that no third control is a tab stop.
    EXPECT_EQ(GetNextDlgTabItem(window, f.control("cmdSysInfo"), FALSE), f.control("cmdOK"));
    // The reply packs the default button's id in the low word and DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0), MAKELRESULT(f.about.ControlId("cmdOK"), DC_HASDEFID));
    EXPECT_TRUE(GetWindowLongPtrW(f.control("cmdOK"), GWL_STYLE) & BS_DEFPUSHBUTTON);
}

// The grey line over the white one: an etched rule between texts and buttons.
TEST(AboutWindowTest, EtchedRule)
{
    const AboutFixture f;
    HWND grey = f.control("Line1Grey");
    HWND white = f.control("Line1White");
    EXPECT_EQ(LineColour(grey), RGB(128, 128, 128));
    EXPECT_EQ(LineColour(white), RGB(255, 255, 255));
    RECT greyRect;
    RECT whiteRect;
    GetWindowRect(grey, &greyRect);
    GetWindowRect(white, &whiteRect);
    MapWindowPoints(nullptr, f.about.hwnd(), reinterpret_cast<POINT *>(&greyRect), 2);
    MapWindowPoints(nullptr, f.about.hwnd(), reinterpret_cast<POINT *>(&whiteRect), 2);
    EXPECT_EQ(greyRect.top, 131);
    EXPECT_EQ(greyRect.bottom - greyRect.top, 1);
    EXPECT_EQ(greyRect.left, 8);
    // The white line starts where the grey one ends, 131 + 1 = 132, so the two touch without
    // overlapping.
    EXPECT_EQ(whiteRect.top, 132);
    EXPECT_EQ(whiteRect.bottom - whiteRect.top, 2);
    EXPECT_EQ(whiteRect.left, 7);
    EXPECT_EQ(whiteRect.right, 297);
}

TEST(AboutWindowTest, UnavailableViewerTellsTheUserAndTheWindowStays)
{
    AboutFixture f;
    // SendMessageW returns only after the click has been handled, so the fakes can be checked
    // straight afterwards.
    SendMessageW(f.control("cmdSysInfo"), BM_CLICK, 0, 0);
    // Alt and the access key press the button too.
    test::SendDialogKey(f.about.hwnd(), f.control("cmdOK"), WM_SYSCHAR, L'系');

    // Two entries, one for the click and one for the access key.
    EXPECT_EQ(f.messageBox.shown, (std::vector<std::string> { kUnavailable, kUnavailable }));
    EXPECT_TRUE(f.about.IsOpen());
    EXPECT_TRUE(f.launcher.launched.empty());
}

TEST(AboutWindowTest, AViewerFoundInTheRegistryIsLaunched)
{
    AboutFixture f;
    // Set after the window is built, so the viewer is found only if the registry is read later
    // than construction.
    f.registry.SetValue(
        kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", FakeRegistry::String("C:\\viewer.exe"));
    f.launcher.startable.insert("C:\\viewer.exe");
    SendMessageW(f.control("cmdSysInfo"), BM_CLICK, 0, 0);
    EXPECT_EQ(f.launcher.launched, (std::vector<std::string> { "C:\\viewer.exe" }));
    EXPECT_TRUE(f.messageBox.shown.empty());
    EXPECT_TRUE(f.about.IsOpen());
}

// The one shown window of these tests: the system's message box, read and
// dismissed from the message loop it runs.
TEST(MessageBoxTest, PromptWithOkOnlyAndTheApplicationsTitle)
{
    test::SeenMessageBox seen;
    // Must exist before Show, which does not return until the box is dismissed.
    const test::WhenMessageBoxShown answer(seen);
    Win32MessageBox(nullptr).Show(kUnavailable);

    EXPECT_EQ(seen.text, L"System Information Is Unavailable At This Time");
    EXPECT_EQ(seen.title, L"Tessarin");
    EXPECT_EQ(seen.buttons, 1);
}

} // namespace
} // namespace tessarin::win32
