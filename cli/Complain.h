#pragma once

#include <string>

namespace tessarin {

// One line on stderr, after the program's name: an error or a warning.
void Complain(const std::string &text);

} // namespace tessarin
