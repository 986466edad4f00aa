#pragma once

#include "Registry.h"
#include "Status.h"
#include "SystemInfoLauncher.h"

#include <QDialog>
#include <memory>
#include <string>

class QKeyEvent;
class QPushButton;

namespace tessarin {

class DirectorySearch;
class MessageBox;
class ProgramLauncher;

// The About window: the tool's title, version and description, a button that
// closes it and one that starts the system-information viewer. Opened modally
// with no owner; each opening is a new window.
class frmAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmAbout)

public:
    // Over this system's registry, program launch and file search, reporting
    // through a message box over this window.
    frmAbout();
    // Over the services given; they must outlive the window.
    frmAbout(Registry &registry, ProgramLauncher &launcher, DirectorySearch &search, MessageBox &messageBox);
    ~frmAbout() override;

    void StartSysInfo();
    Status GetKeyValue(
        const RegistryKey &KeyRoot, const std::string &KeyName, const std::string &SubKeyRef, std::string &KeyVal);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CreateControls();
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    // Set only when the window brings its own services.
    std::unique_ptr<Registry> m_ownRegistry;
    std::unique_ptr<ProgramLauncher> m_ownLauncher;
    std::unique_ptr<DirectorySearch> m_ownSearch;
    std::unique_ptr<MessageBox> m_ownMessageBox;
    SystemInfoLauncher m_sysInfo;

    // Built from the description; Esc presses it.
    QPushButton *m_cmdOK = nullptr;
};

} // namespace tessarin
