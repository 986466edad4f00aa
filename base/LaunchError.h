#pragma once

#include <stdexcept>
#include <string>

namespace tessarin {

// A program that could not be started: the stand-in for the error a failed launch raises.
class LaunchError : public std::runtime_error {
public:
    // words: the system's own message, where it has one; else the C library's.
    LaunchError(std::string command, int errorNumber, const std::string &words = {});

    const std::string &command() const noexcept { return m_command; }
    int errorNumber() const noexcept { return m_errorNumber; }

private:
    std::string m_command;
    int m_errorNumber;
};

} // namespace tessarin
