#pragma once

#include <string>
#include <string_view>

namespace tessarin {

// Paths are built with "\" between components; on this system "\" is a
// separator, so each "\" character (not a byte inside a wider character)
// becomes "/". Everything else passes unchanged.
std::string ToNativePath(std::string_view systemPath);
// The same into native, whose buffer is reused: for paths built once a check.
void AssignNativePath(std::string &native, std::string_view systemPath);

// A path holding a NUL byte names nothing: the kernel would read it only up
// to the NUL, and so answer for another, shorter path.
inline bool NamesNothing(std::string_view nativePath)
{
    return nativePath.find('\0') != std::string_view::npos;
}

} // namespace tessarin
