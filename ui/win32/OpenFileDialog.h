#pragma once

#include "ManifestBrowse.h"

#include <string>

namespace tessarin::win32 {

// The native window's open-file dialog: paths in UTF-16, as the system gives them.
using OpenFileDialog = OpenFileDialogOf<std::wstring>;

} // namespace tessarin::win32
