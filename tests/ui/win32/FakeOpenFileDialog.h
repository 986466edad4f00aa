#pragma once

#include "OpenFileDialog.h"

#include <deque>
#include <functional>
#include <string>

namespace tessarin::test {

// Answers each browse with the next scripted file name ("" is a cancel) and
// records what the window set.
class FakeWin32OpenFileDialog final : public win32::OpenFileDialog {
public:
    void SetFilter(const std::wstring &filter) override { m_filter = filter; }
    void SetDialogTitle(const std::wstring &title) override { m_title = title; }
    void ShowOpen() override
    {
        ++m_shows;
        if (m_onShow)
            m_onShow();
        m_fileName.clear();
        if (!m_answers.empty()) {
            m_fileName = m_answers.front();
            m_answers.pop_front();
        }
    }
    std::wstring FileName() const override { return m_fileName; }

    std::deque<std::wstring> m_answers;
    std::wstring m_filter;
    std::wstring m_title;
    int m_shows = 0;
    std::function<void()> m_onShow; // what the test looks at while the dialog is up

private:
    std::wstring m_fileName;
};

} // namespace tessarin::test
