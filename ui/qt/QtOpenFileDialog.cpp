#include "QtOpenFileDialog.h"

#include "DialogFilter.h"
#include "NoSettings.h"

#include <QFileDialog>

namespace tessarin {

QtOpenFileDialog::QtOpenFileDialog(QWidget *owner)
    : m_owner(owner)
{
}

QtOpenFileDialog::~QtOpenFileDialog() = default;

QFileDialog *QtOpenFileDialog::dialog()
{
    if (m_dialog)
        return m_dialog;
    // Before the dialog is built: it reads the user's settings then.
    KeepNoSettings();
    m_dialog = new QFileDialog(m_owner);
    // Qt's own dialog: the desktop's (through its platform theme or portal)
    // adds every chosen file to the desktop's list of recent files.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    // Open only: without this its folder view deletes and renames (menu and
    // keys) and its new-folder button makes folders, and the tool changes
    // nothing on disk.
    m_dialog->setOption(QFileDialog::ReadOnly);
    // The filter list shows the descriptions as given ("xml"), not the patterns too.
    m_dialog->setOption(QFileDialog::HideNameFilterDetails);
    m_dialog->setModal(true);
    m_dialog->setNameFilters(m_nameFilters);
    m_dialog->setWindowTitle(m_title);
    return m_dialog;
}

void QtOpenFileDialog::SetFilter(const QString &filter)
{
    m_nameFilters = NameFiltersFromFilter(filter);
    if (m_dialog)
        m_dialog->setNameFilters(m_nameFilters);
}

void QtOpenFileDialog::SetDialogTitle(const QString &title)
{
    m_title = title;
    if (m_dialog)
        m_dialog->setWindowTitle(title);
}

void QtOpenFileDialog::ShowOpen()
{
    // A cancel reports no file, so the window changes nothing.
    m_fileName.clear();
    QFileDialog *shown = dialog();
    if (shown->exec() == QDialog::Accepted) {
        const QStringList chosen = shown->selectedFiles();
        if (!chosen.isEmpty())
            m_fileName = chosen.first();
    }
}

} // namespace tessarin
