// The wide form of engine paths: short ones as the system takes them, long
// ones resolved and in the \\?\ form that lifts MAX_PATH. Wine reads long
// paths without that form too, so the checks alone would not show its loss.
#include "WidePath.h"

#include "WindowsApi.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tessarin::test {
namespace {

TEST(WidePath, ShortPathsPassUnchanged)
{
    for (const char *path :
        { "C:\\App\\bin\\a.dll", "C:/App/bin/../a.dll", "bin\\a.dll", "\\\\server\\share\\a", "", "C:\\App\\*.dll" })
        EXPECT_EQ(win32::ToWidePath(path), std::wstring(path, path + std::strlen(path))) << path;
}

TEST(WidePath, LongPathsTakeTheExtendedForm)
{
    const std::string folder(250, 'f');
    struct Case {
        std::string path;
        std::wstring wide;
    };
    const std::wstring f(folder.begin(), folder.end());
    const std::vector<Case> cases = {
        { "C:\\" + folder + "\\a.dll", L"\\\\?\\C:\\" + f + L"\\a.dll" },
        { "C:/" + folder + "/sub/../a.dll", L"\\\\?\\C:\\" + f + L"\\a.dll" },
        { "C:\\" + folder + "\\.\\\\*.dll", L"\\\\?\\C:\\" + f + L"\\*.dll" },
        { "\\\\server\\share\\" + folder + "\\a", L"\\\\?\\UNC\\server\\share\\" + f + L"\\a" },
        { "\\\\?\\C:\\" + folder + "\\.", L"\\\\?\\C:\\" + f + L"\\." }, // already the system's own
    };
    for (const Case &c : cases)
        EXPECT_EQ(win32::ToWidePath(c.path), c.wide) << c.path;
}

TEST(WidePath, LongRelativePathsResolveAgainstTheCurrentFolder)
{
    wchar_t current[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_GT(length, 0u);
    std::wstring base(current, length);
    if (base.back() != L'\\')
        base += L'\\';
    const std::string relative = std::string(260, 'r') + "\\a.dll";
    EXPECT_EQ(win32::ToWidePath(relative), L"\\\\?\\" + base + std::wstring(260, L'r') + L"\\a.dll");
}

} // namespace
} // namespace tessarin::test
