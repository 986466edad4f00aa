#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace tessarin::test {

struct ProcessResult
{
    int exitCode = -1; // -1 when it had to be ended after the timeout
    std::string out;
    std::string err;
};

// A command line the child's C library splits back into exactly these
// arguments (UTF-8 here, the ANSI code page in the child's argv).
std::wstring CommandLineOf(const std::wstring &program, const std::vector<std::string> &args);

// Runs a program with no standard input and both output streams on pipes,
// and collects the bytes it writes.
ProcessResult RunProcess(const std::wstring &program, const std::vector<std::string> &args);

// A program run on a console of its own (a pseudo console), as a user at a
// console runs it: the console's screen comes back as the escape sequences it
// is drawn with, in UTF-8. The program is started through this test program
// (see RunConsoleChild), which gives it the console's handles; standard output
// can go to a file instead.
class ConsoleSession
{
public:
    struct Options
    {
        short columns = 80;
        std::string stdoutFile; // UTF-8 path; empty: the console
    };

    ConsoleSession(const std::wstring &program, const std::vector<std::string> &args, const Options &options);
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
    HANDLE m_input = nullptr;  // what is typed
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
