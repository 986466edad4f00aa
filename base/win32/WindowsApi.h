#pragma once

// <windows.h> for our backends. It names its functions' A and W forms through
// macros; the ones that spell names of our own interfaces are taken back, so
// that DirectorySearch::FindFirstFile stays what it is. Call the W forms by
// their full names.
#include <windows.h>

#undef FindFirstFile
