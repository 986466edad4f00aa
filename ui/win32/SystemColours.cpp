/*
 * Asks the system afresh at each call for the contrast mode and colour pairs, keeping nothing in
 * between.
 */
#include "SystemColours.h"

namespace tessarin::win32 {

bool HighContrastOn()
{
    HIGHCONTRASTW contrast {};
    contrast.cbSize = sizeof contrast;
    // A failed query counts as high contrast off.
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE
        && (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

forms::TextColours WindowColours()
{
    return { GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW) };
}

forms::TextColours LabelColours()
{
    return { GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE) };
}

} // namespace tessarin::win32
