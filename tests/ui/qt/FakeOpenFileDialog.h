#pragma once

#include "OpenFileDialog.h"

#include <QStringList>

namespace tessarin::test {

// Answers each browse with the next scripted file name ("" is a cancel) and
// records what the window set.
class FakeOpenFileDialog final : public OpenFileDialog {
public:
    void SetFilter(const QString &filter) override { m_filter = filter; }
    void SetDialogTitle(const QString &title) override { m_title = title; }
    void ShowOpen() override
    {
        ++m_shows;
        m_fileName = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }
    QString FileName() const override { return m_fileName; }

    QStringList m_answers;
    QString m_filter;
    QString m_title;
    int m_shows = 0;

private:
    QString m_fileName;
};

} // namespace tessarin::test
