#pragma once

#include <stdexcept>

namespace tessarin {

// A registry value that holds no bytes at all, so it has no last byte to look at.
class EmptyValueError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace tessarin
