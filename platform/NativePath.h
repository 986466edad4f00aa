#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Paths are built with "\" between components; on this system "\" is a
// separator, so each "\" character (not a byte inside a wider character)
// becomes "/". Everything else passes unchanged.
std::string ToNativePath(std::string_view systemPath);

} // namespace tessarin
