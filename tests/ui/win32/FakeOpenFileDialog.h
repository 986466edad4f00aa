#pragma once

#include "FakeOpenFileDialogOf.h"

#include <string>

namespace tessarin::test {

using FakeWin32OpenFileDialog = FakeOpenFileDialogOf<std::wstring>;

} // namespace tessarin::test
