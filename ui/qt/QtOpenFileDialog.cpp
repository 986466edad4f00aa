#include "QtOpenFileDialog.h"

#include "DialogFilter.h"
#include "NoSettings.h"

#include <QFileDialog>

namespace tessarin {

QtOpenFileDialog::QtOpenFileDialog(QWidget *owner)
{
    // Before the dialog is built: it reads the user's settings then.
    KeepNoSettings();
    m_dialog = new QFileDialog(owner);
    // Qt's own dialog: the desktop's (through its platform theme or portal)
    // adds every chosen file to the desktop's list of recent files.
    m_dialog->setOption(QFileDialog::DontUseNativeDialog);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    // The filter list shows the descriptions as given ("xml"), not the patterns too.
    m_dialog->setOption(QFileDialog::HideNameFilterDetails);
    m_dialog->setModal(true);
}

QtOpenFileDialog::~QtOpenFileDialog() = default;

void QtOpenFileDialog::SetFilter(const QString &filter)
{
    if (m_dialog)
        m_dialog->setNameFilters(NameFiltersFromFilter(filter));
}

void QtOpenFileDialog::SetDialogTitle(const QString &title)
{
    if (m_dialog)
        m_dialog->setWindowTitle(title);
}

void QtOpenFileDialog::ShowOpen()
{
    // A cancel reports no file, so the window changes nothing.
    m_fileName.clear();
    if (m_dialog && m_dialog->exec() == QDialog::Accepted) {
        const QStringList chosen = m_dialog->selectedFiles();
        if (!chosen.isEmpty())
            m_fileName = chosen.first();
    }
}

} // namespace tessarin
