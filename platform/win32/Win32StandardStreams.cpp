#include "ConsoleOutput.h"
#include "HandleOutput.h"

namespace tessarin {

std::unique_ptr<OutputChannel> OpenStandardStream(StandardStream stream)
{
    HANDLE handle = ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Only a console answers GetConsoleMode; a pipe or a file takes bytes.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
        return std::make_unique<ConsoleOutput>(handle, mode);
    return std::make_unique<HandleOutput>(handle);
}

} // namespace tessarin
