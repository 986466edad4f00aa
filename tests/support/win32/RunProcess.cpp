// Child processes through CreateProcessW, with pipes for their output.
#include "RunProcess.h"

#include "CommandLineText.h"
#include "WideText.h"
#include "WindowsApi.h"

#include <stdexcept>
#include <thread>

namespace tessarin::test {

namespace {

// A plain pair without a destructor: whoever makes one closes both ends by hand.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
};

// The child's end inherited, ours not.
Pipe childWritePipe()
{
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    Pipe pipe;
    if (!CreatePipe(&pipe.read, &pipe.write, &inherit, 0))
        throw std::runtime_error("CreatePipe failed");
    // CreatePipe made both ends inheritable. A child holding a copy of the read end would keep the
    // pipe alive after ours is closed.
    SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

// Reads until ReadFile fails, which happens once the last write handle is closed and the pipe is
// empty.
void drain(HANDLE pipe, std::string &into)
{
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0)
        into.append(buffer, n);
}

// The parent's environment with the entries of env added or replaced, as
// CreateProcessW takes it: sorted NAME=VALUE strings, each ended by a NUL.
std::wstring environmentWith(const std::vector<std::string> &env)
{
    std::vector<std::wstring> entries;
    wchar_t *block = GetEnvironmentStringsW();
    // The block is a row of strings, each ended by a NUL, and an empty string closes it.
    for (const wchar_t *entry = block; *entry != L'\0'; entry += wcslen(entry) + 1)
        entries.emplace_back(entry);
    FreeEnvironmentStringsW(block);
    for (const std::string &added : env) {
        const std::wstring wide = win32::Utf8ToWide(added);
        // The name keeps its "=", so "PATH=x" replaces "Path=..." but leaves "PATHEXT=..." alone.
        // Each added entry must contain "=", or the name would be empty and match every entry.
        const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
        std::erase_if(
            entries, [&](const std::wstring &e) { return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0; });
        entries.push_back(wide);
    }
    std::wstring text;
    for (const std::wstring &entry : entries)
        text.append(entry).push_back(L'\0');
    // The additional NUL marks the end of the whole block.
    text.push_back(L'\0');
    return text;
}

} // namespace

// Runs the program to its end, with no timeout, and returns both streams and the exit code.
// Standard input is the NUL device, so a child that reads it gets end of file at once. Throws if
// the program cannot be started.
ProcessResult RunProcess(
    const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    Pipe out = childWritePipe();
    Pipe err = childWritePipe();
    SECURITY_ATTRIBUTES inherit { sizeof inherit, nullptr, TRUE };
    const HANDLE nul
        = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = out.write;
    startup.hStdError = err.write;
    const std::wstring path = ProgramPath(program);
    // The path goes first on the command line as well, because a C program takes the first item as
    // argv[0].
    std::vector<std::wstring> all { path };
    for (const std::string &arg : args)
        all.push_back(win32::Utf8ToWide(arg));
    // Not const, because CreateProcessW may write into the command line it is given.
    std::wstring line = CommandLineText(all);
    std::wstring environment = environmentWith(env);
    PROCESS_INFORMATION process {};
    const BOOL started = CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE,
        CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
    // Our copies of the write ends must be closed before draining, or the reads below would never
    // end. The child has its own by now.
    CloseHandle(out.write);
    CloseHandle(err.write);
    CloseHandle(nul);
    if (!started) {
        CloseHandle(out.read);
        CloseHandle(err.read);
        throw std::runtime_error("cannot start " + program);
    }
    ProcessResult result;
    // Both pipes are emptied at the same time. Read one after the other, a child blocked on a full
    // stderr pipe would never finish its stdout.
    std::thread errReader([&] { drain(err.read, result.err); });
    drain(out.read, result.out);
    errReader.join();
    // A program can close its output before it exits, so the exit code is final only after this
    // wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.exitCode = static_cast<int>(code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(out.read);
    CloseHandle(err.read);
    return result;
}

std::string ProgramText(std::string_view utf8)
{
    // The system's code page, not this program's: the tests run with UTF-8
    // as theirs, the programs they start with the system's.
    wchar_t number[8] = {};
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, number, 8);
    const UINT codePage = static_cast<UINT>(_wtoi(number));
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Runs of valid UTF-8 are converted; a byte that is no UTF-8 is kept.
        std::size_t end = i;
        while (end < utf8.size()) {
            const auto lead = static_cast<unsigned char>(utf8[end]);
            // The lead byte gives the length: 0xC3 starts 2 bytes and 0xE4 starts 3, while 0x80 to
            // 0xC1 cannot start a character. Bytes from 0xF5 up land in the 3-byte case and are
            // refused by the strict conversion below.
            const std::size_t length = lead < 0x80 ? 1
                : lead >= 0xF0 && lead < 0xF5      ? 4
                : lead >= 0xE0                     ? 3
                : lead >= 0xC2 && lead < 0xE0      ? 2
                                                   : 0;
            if (length == 0 || end + length > utf8.size()
                || MultiByteToWideChar(
                       CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + end, static_cast<int>(length), nullptr, 0)
                    == 0)
                break;
            end += length;
        }
        // "a", 0xFF, "b" passes here for "a", copies the lone byte in the else branch, then passes
        // here again for "b".
        if (end > i) {
            const std::string_view run = utf8.substr(i, end - i);
            const int wideLength
                = MultiByteToWideChar(CP_UTF8, 0, run.data(), static_cast<int>(run.size()), nullptr, 0);
            std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, run.data(), static_cast<int>(run.size()), wide.data(), wideLength);
            // The first call only measures; the second one fills the buffer of that size.
            const int n = WideCharToMultiByte(codePage, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
            std::string bytes(static_cast<std::size_t>(n), '\0');
            WideCharToMultiByte(codePage, 0, wide.data(), wideLength, bytes.data(), n, nullptr, nullptr);
            out += bytes;
            i = end;
        } else {
            out += utf8[i++];
        }
    }
    return out;
}

} // namespace tessarin::test
