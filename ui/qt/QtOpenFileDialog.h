#pragma once

#include "OpenFileDialog.h"

#include <QPointer>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace tessarin {

// The open-file dialog on Qt: one QFileDialog owned by the window it opens
// over, kept between browses so it remembers its folder, and only for as long
// as the program runs: it keeps no settings. It is built at the first browse:
// its folder model, watcher thread and icons cost the window a few megabytes
// that a session which never browses does not need.
class QtOpenFileDialog final : public OpenFileDialog {
public:
    explicit QtOpenFileDialog(QWidget *owner);
    ~QtOpenFileDialog() override;
    QtOpenFileDialog(const QtOpenFileDialog &) = delete;
    QtOpenFileDialog &operator=(const QtOpenFileDialog &) = delete;

    void SetFilter(const QString &filter) override;
    void SetDialogTitle(const QString &title) override;
    void ShowOpen() override;
    QString FileName() const override { return m_fileName; }

private:
    QFileDialog *dialog();

    QWidget *m_owner;
    QPointer<QFileDialog> m_dialog;
    QStringList m_nameFilters;
    QString m_title;
    QString m_fileName;
};

} // namespace tessarin
