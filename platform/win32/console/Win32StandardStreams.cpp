#include "ConsoleOutput.h"
#include "Win32FileOutput.h"

namespace tessarin {

bool StandardStreamsShareTarget()
{
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Two console handles are the one console of the process.
    if (::GetConsoleMode(out, &mode) && ::GetConsoleMode(err, &mode))
        return true;
    BY_HANDLE_FILE_INFORMATION a {};
    BY_HANDLE_FILE_INFORMATION b {};
    return ::GetFileInformationByHandle(out, &a) && ::GetFileInformationByHandle(err, &b)
        && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh
        && a.nFileIndexLow == b.nFileIndexLow;
}

std::unique_ptr<OutputChannel> OpenStandardStream(StandardStream stream)
{
    HANDLE handle = ::GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    // Only a console answers GetConsoleMode; a pipe or a file takes bytes.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
        return std::make_unique<win32::ConsoleOutput>(handle, mode);
    return std::make_unique<win32::Win32FileOutput>(handle);
}

} // namespace tessarin
