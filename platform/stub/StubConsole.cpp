// Output, whole-file writes and Ctrl-C with what the standard library has:
// enough for the checker to say what it cannot do.
#include "Interrupt.h"
#include "OutputChannel.h"
#include "StubServices.h"
#include "WholeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessarin {

namespace {

class StdioOutput final : public OutputChannel {
public:
    explicit StdioOutput(std::FILE *file)
        : m_file(file)
    {
    }

    bool Write(std::string_view bytes) override
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size() && std::fflush(m_file) == 0)
            return true;
        m_error = errno;
        return false;
    }
    bool IsTerminal() const noexcept override { return false; }
    bool TakesEscapes() const noexcept override { return false; }
    int Columns() const override { return 80; }
    std::string ErrorText() const override { return std::strerror(m_error); }
    void SetEncoding(TextEncoding) override { }

private:
    std::FILE *m_file;
    int m_error = 0;
};

volatile std::sig_atomic_t g_signal = 0;

// A second Ctrl-C ends the program at once, with the status a signal gives;
// _Exit is what standard C lets a handler call for it.
extern "C" void onInterrupt(int signal)
{
    if (g_signal != 0)
        std::_Exit(128 + signal);
    g_signal = signal;
    std::signal(signal, onInterrupt); // some systems reset the handler on delivery
}

} // namespace

std::unique_ptr<OutputChannel> OpenStandardStream(StandardStream stream)
{
    return std::make_unique<StdioOutput>(stream == StandardStream::Output ? stdout : stderr);
}

bool StandardStreamsShareTarget()
{
    return false;
}

void InstallInterruptHandler()
{
    std::signal(SIGINT, onInterrupt);
}

bool InterruptRequested() noexcept
{
    return g_signal != 0;
}

int InterruptSignal() noexcept
{
    return g_signal;
}

const char *InterruptDescription() noexcept
{
    return "interrupted";
}

// The standard library cannot hold a signal off.
void HoldEndingSignals()
{
}
void ReleaseEndingSignals()
{
}

std::unique_ptr<WholeFile> CreateWholeFile(const std::string &, std::string &error)
{
    error = stub::NotAvailable("Writing a file");
    return nullptr;
}

} // namespace tessarin
