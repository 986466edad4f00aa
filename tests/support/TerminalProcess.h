#pragma once

#include "RunProcess.h"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tessarin::test {

// A program run on a pseudo-terminal, as a user at a terminal runs it: the
// terminal is its controlling terminal, so typing Ctrl-C interrupts it. Either
// output stream may go to a pipe instead. Output processing is off, so the
// terminal shows exactly the bytes written.
class TerminalProcess {
public:
    struct Options {
        bool stdoutOnTerminal = true;
        bool stderrOnTerminal = true;
        unsigned short columns = 80;
        std::vector<std::string> env; // added to LC_ALL=C.UTF-8; NO_COLOR is not inherited
    };

    TerminalProcess(const std::string &program, const std::vector<std::string> &args, const Options &options);
    ~TerminalProcess();
    TerminalProcess(const TerminalProcess &) = delete;
    TerminalProcess &operator=(const TerminalProcess &) = delete;

    // Collects output until the terminal has shown needle; false on timeout.
    bool WaitForTerminal(std::string_view needle, std::chrono::milliseconds timeout);
    // Types Ctrl-C.
    void Interrupt() const;
    // Sends the program a signal, as kill does.
    void Signal(int signal) const;
    // Waits for the end, collecting everything: out and err hold the streams
    // that went to pipes. Kills the program after the timeout (exit code -1).
    ProcessResult Finish(std::chrono::milliseconds timeout);

    const std::string &Terminal() const { return m_terminal; }
    pid_t Pid() const { return m_pid; }

private:
    // Reads whatever is ready within the wait; false once every stream is closed.
    bool pump(std::chrono::milliseconds wait);

    pid_t m_pid = -1;
    int m_master = -1;
    int m_outPipe = -1;
    int m_errPipe = -1;
    std::string m_terminal, m_out, m_err;
};

} // namespace tessarin::test
