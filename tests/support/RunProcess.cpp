#include "RunProcess.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace tessarin::test {

ChildCommand::ChildCommand(
    const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env)
    : m_args { program }
{
    m_args.insert(m_args.end(), args.begin(), args.end());
    // The first entry of a name is the one getenv finds: the given ones replace the parent's.
    const auto given = [&env](const std::string &entry) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(env.begin(), env.end(), [&name](const std::string &e) { return e.rfind(name, 0) == 0; });
    };
    for (char **e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0 && entry.rfind("LANGUAGE=", 0) != 0
            && entry.rfind("NO_COLOR=", 0) != 0 && !given(entry))
            m_env.push_back(entry);
    }
    if (!given("LC_ALL="))
        m_env.push_back("LC_ALL=C.UTF-8");
    // The checker's own messages in English, whatever locale a test gives
    // for its character set, unless the test asks for the user's language.
    if (!given("LANGUAGE="))
        m_env.push_back("LANGUAGE=en");
    m_env.insert(m_env.end(), env.begin(), env.end());
    for (std::string &a : m_args)
        m_argv.push_back(a.data());
    m_argv.push_back(nullptr);
    for (std::string &e : m_env)
        m_envp.push_back(e.data());
    m_envp.push_back(nullptr);
}

ProcessResult RunProcess(
    const std::string &program, const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    ChildCommand command(program, args, env);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, command.argv(), command.envp());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        throw std::runtime_error("cannot start " + program);
    }

    ProcessResult result;
    pollfd fds[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
    std::string *sinks[2] = { &result.out, &result.err };
    int open = 2;
    char buffer[65536];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::string ProgramText(std::string_view utf8)
{
    return std::string(utf8);
}

} // namespace tessarin::test
