#pragma once

// The Windows headers, as every file of the native windows includes them.
// windows.h defines MessageBox as a macro, which would rename our own
// MessageBox interface in these files only; the API is called as MessageBoxW.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the other two need what it declares.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
// clang-format on

#undef MessageBox

#include <cstdint>

namespace tessarin::win32 {

// A message parameter or window word that carries a pointer or a handle: the
// system hands them over as integers, and this is where they turn back.
template <class T, class Integer> T FromMessageValue(Integer value) noexcept
{
    return reinterpret_cast<T>(static_cast<std::intptr_t>(value)); // NOLINT(performance-no-int-to-ptr)
}

// A child control's id, as CreateWindowExW takes it in its menu parameter.
inline HMENU ControlIdParameter(int id) noexcept
{
    return FromMessageValue<HMENU>(id);
}

} // namespace tessarin::win32
