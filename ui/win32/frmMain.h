#pragma once

#include "CheckEngine.h"
#include "FormWindow.h"
#include "MainWindowLogic.h"
#include "OpenFileDialog.h"
#include "Platform.h"
#include "ReadableColours.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessarin {
class MessageBox;
} // namespace tessarin

namespace tessarin::win32 {

class ResultListView;

// What the main window works with; each one left empty is this system's own.
struct MainWindowServices {
    std::unique_ptr<CheckServices> check;
    std::unique_ptr<OpenFileDialog> cdl;
    // The About window's; all four or none.
    Registry *registry = nullptr;
    ProgramLauncher *launcher = nullptr;
    DirectorySearch *search = nullptr;
    MessageBox *messageBox = nullptr;
    // False: the About window runs its modal loop unseen (tests).
    bool showAbout = true;
};

// The main window: the install root and manifest boxes, the check button, the
// summary label and the result grid. It holds the check engine and hands the
// checks to it; the window itself only reads its boxes and shows the results.
class frmMain final : public FormWindow {
public:
    // executableFolder is the folder holding the tool's executable, in the
    // engine's code page. The window is created hidden; Show() shows it.
    explicit frmMain(std::string executableFolder, MainWindowServices services = MainWindowServices());
    ~frmMain() override;

    void Show(int showCommand = SW_SHOWNORMAL);

    void CheckFile(const std::string &fileName) { m_logic->Engine().CheckFile(fileName); }
    void CheckFolder(const std::string &FolderName) { m_logic->Engine().CheckFolder(FolderName); }
    void CheckFileCount(const std::string &FolerName, std::int16_t ExpectFileCount)
    {
        m_logic->Engine().CheckFileCount(FolerName, ExpectFileCount);
    }
    void CheckFolderCount(const std::string &FolerName, std::int16_t ExpectFolderCount)
    {
        m_logic->Engine().CheckFolderCount(FolerName, ExpectFolderCount);
    }
    void CheckFileFromXML(const std::string &strFileXML, const std::string &filePath)
    {
        m_logic->Engine().CheckFileFromXML(strFileXML, filePath);
    }
    void CheckFileFromText(const std::string &CheckFileName, const std::string &filePath)
    {
        m_logic->Engine().CheckFileFromText(CheckFileName, filePath);
    }

    ResultListView &Grid() { return *m_MSFlexGridResult; }
    // The summary label's text colour, as drawn, and its text and background.
    COLORREF SummaryColour() const;
    forms::TextColours SummaryColours() const;
    // The About window while it is open, else nullptr.
    HWND AboutWindow() const { return m_aboutWindow; }

    static constexpr const wchar_t *kClassName = L"TessarinMain";

protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createControls();
    void Relayout(int dpi) override;
    void Form_Load();
    void onEnter();
    void btnOk_Click();
    void btnOpen_Click();
    void btnUnload_Click();
    void btnAbout_Click();
    // The brush of a label's background.
    HBRUSH labelBrush(COLORREF back);

    std::string m_executableFolder;
    MainWindowServices m_services;
    std::unique_ptr<ResultListView> m_MSFlexGridResult;
    std::unique_ptr<MainWindowLogic> m_logic;
    bool m_summaryRed = false;
    HBRUSH m_summaryBrush = nullptr; // for a background other than the button face
    COLORREF m_summaryBrushColour = 0;
    HWND m_aboutWindow = nullptr;
    bool m_running = false; // a check runs: the window's commands wait for its summary
    bool m_closeAfterRun = false;
};

} // namespace tessarin::win32
