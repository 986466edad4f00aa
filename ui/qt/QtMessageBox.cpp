#include "QtMessageBox.h"

#include "EngineText.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace tessarin {

QtMessageBox::QtMessageBox(QWidget *owner)
    : m_owner(owner)
{
}

void QtMessageBox::Show(const std::string &prompt)
{
    // The prompt brings no title, so the application's name stands there.
    QMessageBox box(
        QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), ToWindowText(prompt), QMessageBox::Ok, m_owner);
    box.exec();
}

} // namespace tessarin
