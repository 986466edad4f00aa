#pragma once

#include <stdexcept>
#include <string>

namespace tessarin {

// A counter or a row index would leave its range.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A path shorter than the root it is cut from.
class InvalidArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace tessarin
