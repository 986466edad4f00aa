/*
 * Runs a program on a pseudo console through a second copy of this test executable. The
 * constructor makes the pipes, the console and a named event, then starts the copy, whose
 * RunConsoleChild starts the real program on that console and turns the event into Ctrl-Break.
 * Drawn output reaches m_screen only while WaitForScreen, Finish or the destructor pumps the
 * output pipe, so a test must call one of the first two before it reads Screen. The program's exit
 * code comes back as the copy's own.
 */
#include "ConsoleSession.h"

#include "CommandLineText.h"
#include "WideText.h"

#include <stdexcept>

namespace tessarin::test {

namespace {

std::wstring thisProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A return equal to the buffer size means the path was cut, so the buffer doubles: a
        // 300-character path fails at 260 and fits at 520.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

ConsoleSession::ConsoleSession(const std::string &program, const std::vector<std::string> &args, const Options &options)
{
    HANDLE inputRead = nullptr, outputWrite = nullptr;
    if (!::CreatePipe(&inputRead, &m_input, nullptr, 0) || !::CreatePipe(&m_output, &outputWrite, nullptr, 0))
        throw std::runtime_error("CreatePipe failed");
    HPCON console = nullptr;
    // The pseudo console keeps its own duplicates of these two pipe ends, so ours are closed
    // whether or not it was made.
    const HRESULT made = ::CreatePseudoConsole(COORD { options.columns, 25 }, inputRead, outputWrite, 0, &console);
    ::CloseHandle(inputRead);
    ::CloseHandle(outputWrite);
    if (FAILED(made))
        throw std::runtime_error("CreatePseudoConsole failed");
    m_console = console;

    static unsigned counter = 0;
    // Process id plus counter keeps sessions of one run, and of test programs running side by
    // side, from sharing an event.
    const std::wstring breakName
        = L"tessarin-test-break-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    m_breakEvent = ::CreateEventW(nullptr, FALSE, FALSE, breakName.c_str());

    // The first call only reports the size the list needs.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto *attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    ::InitializeProcThreadAttributeList(attributes, 1, 0, &size);
    ::UpdateProcThreadAttribute(
        attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console, nullptr, nullptr);
    STARTUPINFOEXW startup {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    // RunConsoleChild reads this order by position: argv[2] is the event name, argv[3] the output
    // file or "-", argv[4] the program.
    std::vector<std::wstring> all { thisProgram(), L"--console-child", breakName,
        options.stdoutFile.empty() ? L"-" : win32::Utf8ToWide(options.stdoutFile), ProgramPath(program) };
    for (const std::string &arg : args)
        all.push_back(win32::Utf8ToWide(arg));
    // CreateProcessW may write into the command line, so it needs a mutable buffer.
    std::wstring line = CommandLineText(all);
    PROCESS_INFORMATION process {};
    const BOOL started = ::CreateProcessW(all[0].c_str(), line.data(), nullptr, nullptr, FALSE,
        EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo, &process);
    ::DeleteProcThreadAttributeList(attributes);
    if (!started)
        throw std::runtime_error("cannot start the console child");
    ::CloseHandle(process.hThread);
    m_process = process.hProcess;
}

ConsoleSession::~ConsoleSession()
{
    if (m_process != nullptr) {
        if (::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_process, 1);
        ::CloseHandle(m_process);
    }
    // Drained before the close, because closing a pseudo console can block while its output goes
    // unread.
    pump(0);
    if (m_console != nullptr)
        ::ClosePseudoConsole(static_cast<HPCON>(m_console));
    for (HANDLE h : { m_input, m_output, m_breakEvent }) {
        if (h != nullptr)
            ::CloseHandle(h);
    }
}

void ConsoleSession::pump(DWORD waitMs)
{
    const ULONGLONG end = ::GetTickCount64() + waitMs;
    // The body runs at least once, so pump(0) takes what is waiting and returns without sleeping.
    // Reading only the peeked count keeps ReadFile from blocking.
    do {
        DWORD available = 0;
        while (::PeekNamedPipe(m_output, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string buffer(available, '\0');
            DWORD n = 0;
            if (!::ReadFile(m_output, buffer.data(), available, &n, nullptr))
                return;
            m_screen.append(buffer, 0, n);
        }
        if (waitMs > 0)
            ::Sleep(10);
    } while (::GetTickCount64() < end);
}

bool ConsoleSession::WaitForScreen(std::string_view needle, std::chrono::milliseconds timeout)
{
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    // Searches everything drawn since the start, so text from before the call counts too.
    while (m_screen.find(needle) == std::string::npos) {
        if (::GetTickCount64() >= end)
            return false;
        pump(20);
    }
    return true;
}

void ConsoleSession::TypeCtrlC()
{
    DWORD n = 0;
    ::WriteFile(m_input, "\x03", 1, &n, nullptr);
}

void ConsoleSession::SendCtrlBreak()
{
    ::SetEvent(m_breakEvent);
}

int ConsoleSession::Finish(std::chrono::milliseconds timeout)
{
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(timeout.count());
    // Pumping between the waits keeps a full pipe from stalling the console and the program with
    // it. After a timeout the process is left running for the destructor to end.
    while (::WaitForSingleObject(m_process, 20) == WAIT_TIMEOUT) {
        pump(0);
        if (::GetTickCount64() >= end)
            return -1;
    }
    // What the console still draws after the end.
    pump(200);
    DWORD code = 0;
    ::GetExitCodeProcess(m_process, &code);
    return static_cast<int>(code);
}

namespace {

// Returning TRUE keeps the default handler from ending this process before it can pass on the exit
// code.
BOOL WINAPI ignoreControl(DWORD)
{
    return TRUE; // the child alone answers Ctrl-C and Ctrl-Break
}

} // namespace

int RunConsoleChild(int argc, wchar_t **argv)
{
    if (argc < 5 || std::wstring_view(argv[1]) != L"--console-child")
        return -1;
    ::SetConsoleCtrlHandler(ignoreControl, TRUE);
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    const HANDLE conout = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, OPEN_EXISTING, 0, nullptr);
    const HANDLE conin = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
        &inherit, OPEN_EXISTING, 0, nullptr);
    const std::wstring_view outPath = argv[3];
    const HANDLE out = outPath == L"-"
        ? conout
        : ::CreateFileW(argv[3], GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = conin;
    startup.hStdOutput = out;
    startup.hStdError = conout;
    std::vector<std::wstring> args(argv + 4, argv + argc);
    std::wstring line = CommandLineText(args);
    PROCESS_INFORMATION process {};
    // A group of its own, so that Ctrl-Break can be sent to it alone.
    if (!::CreateProcessW(argv[4], line.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
            &startup, &process))
        return 125;
    const HANDLE breakEvent = ::OpenEventW(SYNCHRONIZE, FALSE, argv[2]);
    const HANDLE waits[2] = { process.hProcess, breakEvent };
    // The process comes first in the array, so its end wins when both are signalled. The event
    // resets itself after each wait, giving one Ctrl-Break per wake-up; if it could not be opened,
    // only the process is waited for. The process id doubles as the group id because the program
    // leads a new group.
    while (::WaitForMultipleObjects(breakEvent != nullptr ? 2 : 1, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
        ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    if (out != conout)
        ::CloseHandle(out);
    return static_cast<int>(code);
}

} // namespace tessarin::test
