// tessarin.exe: the window that checks an installed program's folder tree, on Windows.
#include "ModalLoop.h"
#include "Platform.h"
#include "Translate.h"
#include "Win32Api.h"
#include "Win32MessageBox.h"
#include "WindowText.h"
#include "frmMain.h"

#include <clocale>
#include <exception>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, PWSTR /*lpCmdLine*/, int nShowCmd)
{
    std::setlocale(LC_ALL, "");
    // The windows are Chinese whatever the user's language.
    tessarin::UseTextLanguage(tessarin::TextLanguage::Chinese);
    // The file dialog and the accessibility annotations are COM objects.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls { sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES };
    InitCommonControlsEx(&controls);
    int status = 0;
    try {
        tessarin::win32::frmMain window(tessarin::ExecutableFolder());
        window.Show(nShowCmd);
        // The program ends when its main window is unloaded.
        tessarin::win32::RunMessagesUntilClosed(window.hwnd());
    } catch (const std::exception &error) {
        MessageBoxW(nullptr, tessarin::win32::ToWindowText(error.what()).c_str(), tessarin::win32::kApplicationTitle,
            MB_OK | MB_ICONERROR);
        status = 1;
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return status;
}
