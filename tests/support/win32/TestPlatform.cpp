#include "TestPlatform.h"

#include "win32/WindowsApi.h"

namespace tessarin::test {

std::string NullDevicePath()
{
    return "NUL";
}

std::string EndlessDevicePath()
{
    return "NUL";
}

bool NamesIgnoreCase()
{
    return true;
}

bool RunningUnderWine()
{
    // Wine's ntdll exports wine_get_version; Windows' does not.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace tessarin::test
