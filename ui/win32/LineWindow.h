#pragma once

#include "FormDescription.h"
#include "Win32Api.h"

namespace tessarin::win32 {

// One element of a straight-line control: a child window as large as the
// line that paints itself in the line's colour. It takes neither the focus
// nor clicks.
HWND CreateLineWindow(HWND parent, const forms::LineDescription &line);
// The colour it paints, as a COLORREF (the platform's line colour for a
// default one).
COLORREF LineColour(HWND line);

} // namespace tessarin::win32
