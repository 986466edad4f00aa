// What a screen reader is told: the name of every control of both windows,
// read through the system's accessibility interface. The grid's rows are the
// list view's own items, which the system's list view exposes itself.
#include "FakeOpenFileDialog.h"
#include "FakeRegistry.h"
#include "FakeServices.h"
#include "Platform.h"
#include "WindowText.h"
#include "frmAbout.h"
#include "frmMain.h"

#include <gtest/gtest.h>
#include <oleacc.h>

namespace tessarin::win32 {
namespace {

// Reads a control's name through its IAccessible object, and checks it for the controls of frmMain
// and frmAbout. Both parameterised tests build their window, look the control up by its program
// name and compare what this function returns with the expected text. A failed step gives a
// bracketed text instead of an error, which matches no expected name and shows in the failure
// output which step went wrong.
std::wstring accessibleName(HWND control, long child = CHILDID_SELF)
{
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(
            control, DWORD(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void **>(&accessible))))
        return L"<no accessible object>";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    // CHILDID_SELF asks for the control's own name; another id would ask for one of its child
    // elements.
    self.lVal = child;
    BSTR name = nullptr;
    std::wstring result = L"<no name>";
    // The call can succeed and still give no string, so the pointer is tested as well.
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
        // Copied before the BSTR, which the caller owns, is freed.
        result = name;
        SysFreeString(name);
    }
    // Reached with or without a name, so the reference is always given back.
    accessible->Release();
    return result;
}

struct NameCase {
    const char *control;
    const wchar_t *name;
};

class MainAccessibleNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(MainAccessibleNameTest, NameAsTheQtWindowGivesIt)
{
    MainWindowServices services;
    services.cdl = std::make_unique<test::FakeWin32OpenFileDialog>();
    // The services are moved into the window and must not be used after this line.
    const frmMain window(FromWindowText(L"C:\\tool"), std::move(services));
    HWND control = window.Control(GetParam().control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(accessibleName(control), GetParam().name);
}

// A text box is expected to carry its label's text, as txtPath does Label1's, and the grid that of
// Frame1. Since names repeat, the tests are told apart by control.
INSTANTIATE_TEST_SUITE_P(Controls, MainAccessibleNameTest,
    ::testing::Values(NameCase { "Label1", L"文件路径：" }, NameCase { "txtPath", L"文件路径：" },
        NameCase { "Label2", L"输入文件：" }, NameCase { "txtXML", L"输入文件：" }, NameCase { "btnOpen", L"打开XML" },
        NameCase { "Frame1", L"检查结果：" }, NameCase { "labShow", L"结果说明：" }, NameCase { "Line1", L"分隔线" },
        NameCase { "MSFlexGridResult", L"检查结果：" }, NameCase { "btnOk", L"检查" },
        NameCase { "btnUnload", L"关闭" }, NameCase { "btnAbout", L"关于" }),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.control); });

class AboutAccessibleNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(AboutAccessibleNameTest, NameAsTheQtWindowGivesIt)
{
    FakeRegistry registry;
    FakeProgramLauncher launcher;
    FakeMessageBox messageBox;
    // Declared before the window, like the fakes, so that it is destroyed after it.
    const std::unique_ptr<DirectorySearch> search = MakeDirectorySearch();
    const frmAbout about(nullptr, registry, launcher, *search, messageBox);
    HWND control = about.Control(GetParam().control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(accessibleName(control), GetParam().name);
}

// The access key's "&" is not said.
INSTANTIATE_TEST_SUITE_P(Controls, AboutAccessibleNameTest,
    ::testing::Values(NameCase { "lblTitle", L"Tessarin" }, NameCase { "lblVersion", L"Version：2004" },
        NameCase { "cmdOK", L"关闭" }, NameCase { "cmdSysInfo", L"系统..." }),
    [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.control); });

} // namespace
} // namespace tessarin::win32
