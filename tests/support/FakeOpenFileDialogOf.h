#pragma once

#include "ManifestBrowse.h"

#include <deque>
#include <functional>

namespace tessarin::test {

// A window's open-file dialog, in its toolkit's text: answers each browse with
// the next scripted file name (an empty one, or none left, is a cancel) and
// records what the window set.
template <class Text> class FakeOpenFileDialogOf final : public OpenFileDialogOf<Text> {
public:
    void SetFilter(const Text &filter) override { m_filter = filter; }
    void SetDialogTitle(const Text &title) override { m_title = title; }
    void ShowOpen() override
    {
        ++m_shows;
        // A throw from here is a dialog that fails before it answers, as the
        // native one does: the last browse's file stays its file name.
        if (m_onShow)
            m_onShow();
        m_fileName = Text();
        if (!m_answers.empty()) {
            m_fileName = m_answers.front();
            m_answers.pop_front();
        }
    }
    Text FileName() const override { return m_fileName; }

    std::deque<Text> m_answers;
    Text m_filter;
    Text m_title;
    int m_shows = 0;
    std::function<void()> m_onShow; // what the test looks at, or does, while the dialog is up

private:
    Text m_fileName;
};

} // namespace tessarin::test
