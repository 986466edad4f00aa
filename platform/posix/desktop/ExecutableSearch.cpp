#include "ExecutableSearch.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::posix {

namespace {
bool isExecutableFile(const std::string &path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
} // namespace

std::string EnvironmentSearchPath()
{
    const char *path = std::getenv("PATH");
    return path != nullptr ? std::string(path) : std::string();
}

std::string FindExecutable(std::string_view name, std::string_view searchPath)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return {};
    std::size_t pos = 0;
    while (pos <= searchPath.size()) {
        std::size_t end = searchPath.find(':', pos);
        if (end == std::string_view::npos)
            end = searchPath.size();
        std::string_view folder = searchPath.substr(pos, end - pos);
        if (!folder.empty() && folder.front() == '/') {
            while (folder.size() > 1 && folder.back() == '/')
                folder.remove_suffix(1);
            std::string candidate(folder);
            if (candidate != "/")
                candidate += '/';
            candidate += name;
            if (isExecutableFile(candidate))
                return candidate;
        }
        pos = end + 1;
    }
    return {};
}

} // namespace tessarin::posix
