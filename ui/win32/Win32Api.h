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
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#undef MessageBox
