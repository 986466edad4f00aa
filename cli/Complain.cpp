#include "Complain.h"

#include <cstdio>

namespace tessarin {

void Complain(const std::string &text)
{
    const std::string line = "tessarin-check: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace tessarin
