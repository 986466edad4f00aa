// Where the running program lies, from the link the kernel keeps for it
// (/proc is Linux's; another system asks its own way).
#include "Platform.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace tessarin {

std::string ExecutableFolder()
{
    // The link's target, in the bytes the kernel holds, however long.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return {};
            return slash == 0 ? std::string("/") : path.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tessarin
