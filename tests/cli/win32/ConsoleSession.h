#pragma once

#include "WindowsApi.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::test {

// A program run on a console of its own (a pseudo console), as a user at a
// console runs it: the console's screen comes back as the escape sequences it
// is drawn with, in UTF-8. The program is started through this test program
// (see RunConsoleChild), which gives it the console's handles; standard output
// can go to a file instead.
class ConsoleSession {
public:
    struct Options {
        short columns = 80;
        std::string stdoutFile; // UTF-8 path; empty: the console
    };

    // program and args in UTF-8; a program path of the build machine's is
    // reached through Wine's drive Z:.
    ConsoleSession(const std::string &program, const std::vector<std::string> &args, const Options &options);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession &) = delete;
    ConsoleSession &operator=(const ConsoleSession &) = delete;

    // Collects the screen until it shows needle (UTF-8); false on timeout.
    bool WaitForScreen(std::string_view needle, std::chrono::milliseconds timeout);
    // Types Ctrl-C on the console.
    void TypeCtrlC();
    // Sends Ctrl-Break to the program, as the Ctrl-Break key does.
    void SendCtrlBreak();
    // Waits for the end and returns the exit code; -1 after the timeout.
    int Finish(std::chrono::milliseconds timeout);

    const std::string &Screen() const { return m_screen; }

private:
    void pump(DWORD waitMs);

    void *m_console = nullptr;
    HANDLE m_input = nullptr; // what is typed
    HANDLE m_output = nullptr; // what is drawn
    HANDLE m_process = nullptr;
    HANDLE m_breakEvent = nullptr;
    std::string m_screen;
};

// The console child's part, run when this program is started with
// "--console-child": starts the real program with the console's handles,
// sends it Ctrl-Break when the session asks, and exits with its exit code.
// Returns -1 when argv does not ask for it.
int RunConsoleChild(int argc, wchar_t **argv);

} // namespace tessarin::test
