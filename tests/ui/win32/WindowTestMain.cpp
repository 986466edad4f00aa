// GoogleTest's main for the native window tests: COM and the common controls
// set up as the application sets them up.
#include "Translate.h"
#include "Win32Api.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <objbase.h>

int main(int argc, char **argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    // As the program: the windows' own texts in Chinese.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    // Under Wine a window needs an X display, and the Wine session must have
    // started under it; say so once instead of failing every test.
    HWND probe = GTEST_FLAG_GET(list_tests)
        ? nullptr
        : CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (probe == nullptr && !GTEST_FLAG_GET(list_tests)) {
        std::fputs("no window can be created here: run the window tests on a display (xvfb-run -a, with the Wine "
                   "session started under the same DISPLAY)\n",
            stderr);
        return 1;
    }
    if (probe != nullptr)
        DestroyWindow(probe);
    const int status = RUN_ALL_TESTS();
    CoUninitialize();
    return status;
}
