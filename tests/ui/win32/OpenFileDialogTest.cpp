// The system's open-file dialog as the window sets it up: shown for real (the
// one shown window of its test process), read and answered from the message
// loop it runs.
#include "SystemOpenFileDialog.h"
#include "TempTree.h"
#include "WindowTestSupport.h"
#include "WindowText.h"

#include <gtest/gtest.h>

namespace tessarin::win32 {
namespace {

// The dialog's file-name box and file-type list (the system's control ids).
constexpr int kFileNameCombo = 0x47c;
constexpr int kFileNameEdit = 0x480;
constexpr int kFileTypeCombo = 0x470;

struct Seen {
    std::wstring title;
    std::wstring fileType;
};

// Reads the dialog once it is up, then types the answer ("" cancels).
void answerWhenShown(Seen &seen, const std::wstring &answer)
{
    // The dialog's own message loop runs this: the dialog is up.
    HWND dialog = test::FindThreadWindow(L"#32770");
    if (dialog == nullptr)
        return;
    seen.title = WindowTextOf(dialog);
    HWND types = GetDlgItem(dialog, kFileTypeCombo);
    const auto selected = SendMessageW(types, CB_GETCURSEL, 0, 0);
    if (selected >= 0) {
        wchar_t text[128] = {};
        SendMessageW(types, CB_GETLBTEXT, WPARAM(selected), LPARAM(text));
        seen.fileType = text;
    }
    if (answer.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    if (name == nullptr)
        name = GetDlgItem(dialog, kFileNameEdit);
    SetWindowTextW(name, answer.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST(OpenFileDialogTest, TitleFilterAndTheChosenOrNoFile)
{
    test::TempTree tree;
    tree.file("清单.xml", "<fileName>a</fileName>\n");
    const std::wstring chosen = (tree.root() / L"清单.xml").wstring();

    SystemOpenFileDialog dialog(nullptr);
    dialog.SetFilter(L"xml|*.xml");
    dialog.SetDialogTitle(L"打开XML文件");
    // Never leave a dialog open, whatever happens.
    const auto closeAny = [] {
        if (HWND open = test::FindThreadWindow(L"#32770"))
            PostMessageW(open, WM_COMMAND, IDCANCEL, 0);
    };
    Seen seen;
    test::WhenLoopRuns choose([&] { answerWhenShown(seen, chosen); }, 300);
    test::WhenLoopRuns guard(closeAny, 10'000);
    dialog.ShowOpen();
    EXPECT_EQ(seen.title, L"打开XML文件");
    EXPECT_EQ(seen.fileType, L"xml");
    EXPECT_EQ(dialog.FileName(), chosen);

    Seen cancelled;
    test::WhenLoopRuns cancel([&] { answerWhenShown(cancelled, L""); }, 300);
    test::WhenLoopRuns guardAgain(closeAny, 10'000);
    dialog.ShowOpen();
    EXPECT_EQ(cancelled.title, L"打开XML文件");
    EXPECT_EQ(dialog.FileName(), L"");
}

} // namespace
} // namespace tessarin::win32
