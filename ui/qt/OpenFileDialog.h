#pragma once

#include "ManifestBrowse.h"

#include <QString>

namespace tessarin {

// The Qt window's open-file dialog: paths as Qt's file classes spell them.
using OpenFileDialog = OpenFileDialogOf<QString>;

} // namespace tessarin
