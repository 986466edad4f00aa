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

// The character this system writes between the names of a path.
char NativeSeparator() noexcept;
// A path below a root, as the system writes it: the names of relativePath
// (split at every "\" or "/" character, however many stand before the first)
// joined by NativeSeparator(), with no empty or "." name left; "" for the
// root itself. A name's own bytes are kept as they are.
void AssignRelativeNativePath(std::string &native, std::string_view relativePath);

// A path holding a NUL byte names nothing: the kernel would read it only up
// to the NUL, and so answer for another, shorter path.
inline bool NamesNothing(std::string_view nativePath)
{
    return nativePath.find('\0') != std::string_view::npos;
}

} // namespace tessarin
