/*
 * Runs a child program on a pseudo-terminal and gathers what it writes. The constructor forks the
 * child and keeps the master side of the terminal plus the read end of each pipe asked for. pump
 * moves ready bytes from these into one string per stream, and WaitForTerminal and Finish are
 * loops around it with a deadline. A descriptor of -1 means closed or never opened, and m_pid of
 * -1 means no child is left to signal or reap.
 */
#include "TerminalProcess.h"

#include "RunProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tessarin::test {

TerminalProcess::TerminalProcess(
    const std::string &program, const std::vector<std::string> &args, const Options &options)
{
    winsize size {};
    size.ws_col = options.columns;
    size.ws_row = 24;
    int slave = -1;
    if (::openpty(&m_master, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty failed");
    termios modes {};
    ::tcgetattr(slave, &modes);
    // With OPOST on, a written "\n" would be read from the master as "\r\n".
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(slave, TCSANOW, &modes);

    int outPipe[2] = { -1, -1 }, errPipe[2] = { -1, -1 };
    if ((!options.stdoutOnTerminal && ::pipe(outPipe) != 0) || (!options.stderrOnTerminal && ::pipe(errPipe) != 0))
        throw std::runtime_error("pipe failed");

    // Put together before the fork, so the child has little left to do between fork and execve.
    ChildCommand command(program, args, options.env);

    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(slave, 0);
        ::dup2(options.stdoutOnTerminal ? slave : outPipe[1], 1);
        ::dup2(options.stderrOnTerminal ? slave : errPipe[1], 2);
        ::closefrom(3);
        ::execve(program.c_str(), command.argv(), command.envp());
        ::_exit(127);
    }
    ::close(slave);
    // The parent's write ends have to go, or the read ends would never report end of file, even
    // after the child exits.
    if (outPipe[1] >= 0)
        ::close(outPipe[1]);
    if (errPipe[1] >= 0)
        ::close(errPipe[1]);
    m_outPipe = outPipe[0];
    m_errPipe = errPipe[0];
}

TerminalProcess::~TerminalProcess()
{
    // Still set only when Finish has not reaped the child.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (int fd : { m_master, m_outPipe, m_errPipe }) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool TerminalProcess::pump(std::chrono::milliseconds wait)
{
    // poll skips negative descriptors, so a stream that is closed or was never piped needs no case
    // of its own.
    pollfd fds[3] = { { m_master, POLLIN, 0 }, { m_outPipe, POLLIN, 0 }, { m_errPipe, POLLIN, 0 } };
    int *owners[3] = { &m_master, &m_outPipe, &m_errPipe };
    std::string *sinks[3] = { &m_terminal, &m_out, &m_err };
    if (m_master < 0 && m_outPipe < 0 && m_errPipe < 0)
        return false;
    const int ready = ::poll(fds, 3, static_cast<int>(wait.count()));
    // A timeout or an interrupted poll counts as still open; the caller's deadline ends the
    // waiting.
    if (ready <= 0)
        return true;
    char buffer[65536];
    for (int i = 0; i < 3; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0)
            continue;
        // One read for each ready stream; what exceeds the buffer waits for the next call. A
        // hang-up also sets revents, so this read is where the end is noticed.
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            // A terminal whose last writer is gone reads as EIO.
            ::close(fds[i].fd);
            *owners[i] = -1;
        }
    }
    return true;
}

bool TerminalProcess::WaitForTerminal(std::string_view needle, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Searches everything shown since the start, so a needle that appeared before the call matches
    // at once.
    while (m_terminal.find(needle) == std::string::npos) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !pump(std::min(left, std::chrono::milliseconds(50))))
            return m_terminal.find(needle) != std::string::npos;
    }
    return true;
}

void TerminalProcess::Interrupt() const
{
    const char ctrlC = 0x03;
    // The terminal driver turns this byte into SIGINT for the foreground process group, as long as
    // the program has left ISIG on.
    if (::write(m_master, &ctrlC, 1) != 1)
        throw std::runtime_error("cannot type on the terminal");
}

void TerminalProcess::Signal(int signal) const
{
    if (::kill(m_pid, signal) != 0)
        throw std::runtime_error("cannot send the signal");
}

ProcessResult TerminalProcess::Finish(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    ProcessResult result;
    int status = 0;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const bool open = pump(std::chrono::milliseconds(20));
        if (!ended && ::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            ended = true;
            // The pid may be reused once reaped, so the destructor must not kill it.
            m_pid = -1;
        }
        // Once it has ended, the streams still hand over what they hold, then close.
        if (ended && !open)
            break;
    }
    // A child that ended in time keeps its real exit code, even if a descendant held a stream open
    // until the deadline.
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        result.exitCode = -1;
    } else {
        // Death by a signal is told as shells do: SIGINT, number 2, gives 130.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = m_out;
    result.err = m_err;
    return result;
}

} // namespace tessarin::test
