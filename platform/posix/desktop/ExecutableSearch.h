#pragma once

#include <string>
#include <string_view>

namespace tessarin::posix {

// The search path of the environment (PATH), or "" when it is not set.
std::string EnvironmentSearchPath();

// The full path of the first executable file called name in the folders of
// searchPath (separated by ":"), or "" when none holds one. Only absolute
// folders are searched, so the answer never depends on the working folder.
std::string FindExecutable(std::string_view name, std::string_view searchPath);

} // namespace tessarin::posix
