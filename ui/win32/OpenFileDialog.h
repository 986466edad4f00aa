#pragma once

#include <string>

namespace tessarin::win32 {

// The open-file dialog the window browses with. One object serves every
// browse; the window sets the filter and title before each show.
class OpenFileDialog {
public:
    virtual ~OpenFileDialog() = default;

    // Pairs of description and patterns, all separated by "|": "xml|*.xml".
    // Several patterns in one entry are separated by ";".
    virtual void SetFilter(const std::wstring &filter) = 0;
    virtual void SetDialogTitle(const std::wstring &title) = 0;
    // Modal: returns once the user has chosen a file or closed the dialog.
    virtual void ShowOpen() = 0;
    // The chosen file's full path, or empty when the last browse chose nothing.
    virtual std::wstring FileName() const = 0;
};

} // namespace tessarin::win32
