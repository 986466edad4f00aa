#pragma once

#include "FormWindow.h"
#include "Registry.h"
#include "Status.h"
#include "SystemInfoLauncher.h"

#include <memory>
#include <string>

namespace tessarin {
class DirectorySearch;
class MessageBox;
class ProgramLauncher;
} // namespace tessarin

namespace tessarin::win32 {

class Win32MessageBox;

// The About window: the tool's title, version and description, a button that
// closes it and one that starts the system-information viewer. Shown modally
// over the main window; each opening is a new window.
class frmAbout final : public FormWindow {
public:
    // Over this system's registry, program launch and file search, reporting
    // through a message box over this window. owner is the window it holds
    // still while it is open; it gives the About window no task-bar button.
    explicit frmAbout(HWND owner);
    // Over the services given; they must outlive the window.
    frmAbout(
        HWND owner, Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox);
    ~frmAbout() override;

    // Returns once the window is closed; until then the owner takes no
    // input. Unseen, the window runs the same, for tests.
    void ShowModal(bool visible = true);
    bool IsOpen() const { return hwnd() != nullptr && IsWindow(hwnd()); }

    void StartSysInfo();
    Status GetKeyValue(
        const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef, std::string &KeyVal);

    // The text colour of a label, as drawn.
    COLORREF LabelColour(std::string_view name) const;

    static constexpr const wchar_t *kClassName = L"TessarinAbout";

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CreateWindowAndControls(HWND owner);
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Unload();
    void Relayout(int dpi) override;

    HWND m_owner;
    // Set only when the window brings its own services.
    std::unique_ptr<Registry> m_ownRegistry;
    std::unique_ptr<ProgramLauncher> m_ownLauncher;
    std::unique_ptr<DirectorySearch> m_ownSearch;
    std::unique_ptr<Win32MessageBox> m_ownMessageBox;
    SystemInfoLauncher m_sysInfo;
};

} // namespace tessarin::win32
