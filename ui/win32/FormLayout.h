#pragma once

#include "FormDescription.h"
#include "Win32Api.h"

#include <span>
#include <string>

namespace tessarin::win32 {

// Places and sizes of the descriptions in pixels at a window's density, and
// the child controls made from them.

// The density the window is shown at: its monitor's, as the application
// manifest declares per-monitor awareness.
int WindowDpi(HWND window);
int Pixels(std::int32_t twips, int dpi);

// The control's rectangle in its window's client area, containers resolved.
RECT ControlRect(
    const forms::ControlDescription &control, std::span<const forms::ControlDescription *const> controls, int dpi);
// A line element's box: the line with room for its width below and right of it.
RECT LineRect(const forms::LineDescription &line, std::span<const forms::ControlDescription *const> controls, int dpi);

// The window's outer rectangle for the client size of its description, at
// the given top-left corner of the client area.
RECT WindowRectForClient(const forms::WindowDescription &window, DWORD style, DWORD exStyle, int dpi, POINT clientAt);

// A child control of the description's kind with its caption; the grid is
// made by its own class. Not yet placed: Place() does that at the window's density.
HWND CreateControl(HWND parent, const forms::ControlDescription &control, int id, bool isDefaultButton);
void Place(HWND control, const RECT &rect);

// The system's dialog font (the message font of the non-client metrics) at
// the given density; the caller deletes it.
HFONT CreateDialogFont(int dpi);
// A font by face and points at the given density; the caller deletes it.
HFONT CreatePointFont(std::wstring_view face, double points, int dpi);

// Gives the control the name a screen reader should say, where its own text
// does not already say it.
void SetAccessibleName(HWND control, const std::wstring &name);

} // namespace tessarin::win32
