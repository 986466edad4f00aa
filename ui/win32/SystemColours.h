#pragma once

#include "ReadableColours.h"
#include "Win32Api.h"

namespace tessarin::win32 {

// The colours the user chose, read when they are used, so that a change of
// scheme shows at the next paint.

// True while the high-contrast mode is on: programs are then to draw in the
// system's colour pairs only.
bool HighContrastOn();
// Window text on the window colour: the pair of the grid's cells.
forms::TextColours WindowColours();
// Window text on the button face: the pair the dialog manager gives the
// window's labels.
forms::TextColours LabelColours();

} // namespace tessarin::win32
