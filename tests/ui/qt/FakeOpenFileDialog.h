#pragma once

#include "FakeOpenFileDialogOf.h"

#include <QString>

namespace tessarin::test {

using FakeOpenFileDialog = FakeOpenFileDialogOf<QString>;

} // namespace tessarin::test
