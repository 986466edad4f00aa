#pragma once

#include "MessageBox.h"

class QWidget;

namespace tessarin {

// The message box as a Qt dialog over its owner window, with the
// application's name in its title bar.
class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(QWidget *owner);

    void Show(const std::string &prompt) override;

private:
    QWidget *m_owner;
};

} // namespace tessarin
