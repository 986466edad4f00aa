#pragma once

#include "FailureReason.h"

#include <cstdint>
#include <string>

namespace tessarin::win32 {

// Why the directory search found no normal file at path (the engine's text),
// asked only once it has failed: the path is looked at once more, never its
// folder's other entries.
FailureReason ExplainNormalFileMiss(const std::string &path);

// Why no folder is at path: asked once FolderExists or GetFolder said so.
FailureReason ExplainNoFolder(const std::string &path);

// The reason for a system error code, with the system's own message.
FailureReason ReasonForSystemError(std::uint32_t error);

} // namespace tessarin::win32
