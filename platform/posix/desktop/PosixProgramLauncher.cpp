#include "PosixProgramLauncher.h"

#include "CommandParts.h"
#include "ExecutableSearch.h"
#include "LaunchError.h"
#include "NativePath.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace tessarin::posix {

namespace {

bool namesFile(const std::string &systemPath)
{
    const std::string native = ToNativePath(systemPath);
    if (native.find('/') == std::string::npos)
        return false;
    struct stat st { };
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// In the children only async-signal-safe calls follow: we may have threads.
[[noreturn]] void reportAndExit(int fd, int errorNumber)
{
    [[maybe_unused]] const ssize_t written = ::write(fd, &errorNumber, sizeof errorNumber);
    ::_exit(127);
}

void resetSignals()
{
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            ::sigaction(sig, &byDefault, nullptr);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Closes the descriptors first to last, both included.
void closeRange(unsigned first, unsigned last)
{
    if (first > last)
        return;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (::close_range(first, last, 0) == 0)
        return;
#endif
    // Without close_range (older kernels), every number up to the limit.
    constexpr unsigned kFallbackLimit = 1U << 20;
    unsigned top = std::min(last, kFallbackLimit);
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= top)
        top = static_cast<unsigned>(limit.rlim_cur) - 1;
    for (unsigned fd = first; fd <= top; ++fd)
        ::close(static_cast<int>(fd));
}

// The viewer gets standard input, output and error and nothing else: whatever
// we inherited without close-on-exec (a CI job's pipe, say) would otherwise be
// held open for as long as it runs. keep is the exec-error pipe, closed by exec.
void closeStrayDescriptors(int keep)
{
    const auto kept = static_cast<unsigned>(keep);
    if (kept < 3) {
        // Taken from a standard stream we were started without.
        closeRange(3, ~0U);
        return;
    }
    closeRange(3, kept - 1);
    closeRange(kept + 1, ~0U);
}

} // namespace

void PosixProgramLauncher::Launch(const std::string &command)
{
    if (command.find('\0') != std::string::npos)
        throw LaunchError(command, EINVAL);
    const CommandParts parts = SplitCommandLine(command, namesFile);
    if (parts.program.empty())
        throw LaunchError(command, ENOENT);
    const std::string program = ToNativePath(parts.program);
    const std::string path
        = program.find('/') != std::string::npos ? program : FindExecutable(program, EnvironmentSearchPath());
    if (path.empty())
        throw LaunchError(command, ENOENT);

    // Everything the children need is made here, before the fork.
    std::vector<std::string> words;
    words.push_back(program);
    words.insert(words.end(), parts.arguments.begin(), parts.arguments.end());
    std::vector<char *> argv;
    argv.reserve(words.size() + 1);
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // The started program closes the write end by exec; an exec that fails
    // writes its errno there instead.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw LaunchError(command, errno);

    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        throw LaunchError(command, err);
    }
    if (child == 0) {
        ::close(report[0]);
        if (::setsid() < 0)
            reportAndExit(report[1], errno);
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            reportAndExit(report[1], errno);
        if (grandchild > 0)
            ::_exit(0);
        resetSignals();
        closeStrayDescriptors(report[1]);
        ::execve(path.c_str(), argv.data(), environ);
        reportAndExit(report[1], errno);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    int childError = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    const int readError = errno;
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof childError))
        throw LaunchError(command, childError);
    if (got < 0)
        throw LaunchError(command, readError);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw LaunchError(command, ECHILD);
}

} // namespace tessarin::posix
