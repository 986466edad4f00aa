#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarin::test {

struct ProcessResult {
    int exitCode = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// The argument and environment vectors for a child process (POSIX): the parent's
// environment with its locale variables (and NO_COLOR) replaced by
// LC_ALL=C.UTF-8 and LANGUAGE=en (the messages in English), then env
// appended; a variable env names replaces the
// parent's (an empty value stands for one that is not set).
class ChildCommand {
public:
    ChildCommand(const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env);
    ChildCommand(const ChildCommand &) = delete;
    ChildCommand &operator=(const ChildCommand &) = delete;

    char *const *argv() { return m_argv.data(); }
    char *const *envp() { return m_envp.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<std::string> m_env;
    std::vector<char *> m_argv;
    std::vector<char *> m_envp;
};

// Runs a program with the given arguments and no standard input, and collects
// what it writes. Locale variables are set to C.UTF-8 unless LC_ALL is given in
// env (on Windows env only adds NAME=VALUE entries, and a program path of the
// build machine's, "/...", is reached through Wine's drive Z:).
ProcessResult RunProcess(
    const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env = {});

// A text of the tests (UTF-8) as the programs they run read and write it:
// unchanged in the UTF-8 locale RunProcess gives them on POSIX, in the
// system's ANSI code page on Windows. Bytes that are no UTF-8 pass unchanged,
// so a test of bytes that do not decode keeps them.
std::string ProgramText(std::string_view utf8);

} // namespace tessarin::test
