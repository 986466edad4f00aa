#pragma once

#include "MainForm.h"

#include <string_view>

namespace tessarin {

// The open-file dialog a window browses with, in its toolkit's own text
// (QString, std::wstring): a chosen path reaches the box as the dialog gives
// it, never through the engine's character set. One object serves every
// browse; the browse sets the filter and title before each show.
template <class Text> class OpenFileDialogOf {
public:
    virtual ~OpenFileDialogOf() = default;

    // Pairs of description and patterns, all separated by "|": "xml|*.xml".
    // Several patterns in one entry are separated by ";".
    virtual void SetFilter(const Text &filter) = 0;
    virtual void SetDialogTitle(const Text &title) = 0;
    // Modal: returns once the user has chosen a file or closed the dialog;
    // throws when the dialog cannot be shown.
    virtual void ShowOpen() = 0;
    // The chosen file's full path, or empty when the last browse chose nothing.
    virtual Text FileName() const = 0;
};

// btnOpen's browse, for both windows. The dialog gets the filter and title
// the description gives, through formText (the toolkit's text of a
// description's UTF-8); a chosen file goes to setBox, which puts it into the
// manifest box as the window spells a path. A cancel leaves the box as it
// was. So does a dialog that fails: its error goes on to the window, which
// reports it as it reports any handler's.
template <class Text, class FormTextOf, class IntoBox>
void BrowseForManifest(OpenFileDialogOf<Text> &dialog, const FormTextOf &formText, const IntoBox &setBox)
{
    dialog.SetFilter(formText(forms::kMainForm.cdlFilter));
    dialog.SetDialogTitle(formText(forms::kMainForm.cdlTitle));
    dialog.ShowOpen();
    // Compared with an empty text: each toolkit's string has its own test for one.
    const Text chosen = dialog.FileName();
    if (chosen != Text())
        setBox(chosen);
}

} // namespace tessarin
