#pragma once

#include "CheckEngine.h"
#include "MainWindowLogic.h"
#include "OpenFileDialog.h"
#include "Platform.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tessarin {

class FlexGrid;

// The main window: the install root and manifest boxes, the check button, the
// summary label and the result grid. It holds the check engine and hands the
// checks to it; the window itself only reads its boxes and shows the results.
class frmMain final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    // executableFolder is the folder holding the tool's executable, in the
    // engine's bytes (ExecutableFolder()). Without a dialog the window browses
    // with a Qt file dialog of its own; without services it checks this
    // system's file system.
    explicit frmMain(std::string_view executableFolder, std::unique_ptr<OpenFileDialog> cdl = nullptr,
        QWidget *parent = nullptr, std::unique_ptr<CheckServices> services = nullptr);
    ~frmMain() override;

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

protected:
    void keyPressEvent(QKeyEvent *event) override;

private Q_SLOTS:
    void btnOk_Click();
    void btnOpen_Click();
    void btnUnload_Click();
    void btnAbout_Click();

private:
    void createControls();
    void Form_Load();

    std::string m_executableFolder; // in the engine's bytes
    // The controls the handlers read and write, built from the description.
    QLineEdit *m_txtPath = nullptr;
    QLineEdit *m_txtXML = nullptr;
    QGroupBox *m_Frame1 = nullptr;
    QLabel *m_labShow = nullptr;
    FlexGrid *m_MSFlexGridResult = nullptr;
    QPushButton *m_btnOk = nullptr;
    std::unique_ptr<OpenFileDialog> m_cdl;

    std::unique_ptr<MainWindowLogic> m_logic;
    bool m_running = false; // a check runs: a click waits for its summary
};

} // namespace tessarin
