#pragma once

#include <string>
#include <vector>

namespace tessarin::test {

struct ProcessResult
{
    int exitCode = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// Runs a program with the given arguments and no standard input, and collects
// what it writes. Locale variables are set to C.UTF-8 unless given in env.
ProcessResult RunProcess(const std::string &program, const std::vector<std::string> &args,
                         const std::vector<std::string> &env = {});

} // namespace tessarin::test
