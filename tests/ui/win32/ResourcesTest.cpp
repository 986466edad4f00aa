// What tessarin.exe carries besides its code: the icon, the version
// information agreeing with the About window, and the application manifest.
#include "Win32Api.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The build names the program by its Linux path; Wine shows / as drive Z:.
std::wstring programPath()
{
    std::string path = TESSARIN_APP;
    for (char &c : path) {
        if (c == '/')
            c = '\\';
    }
    return L"Z:" + std::wstring(path.begin(), path.end());
}

class Program {
public:
    Program()
        : m_module(
            LoadLibraryExW(programPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Program()
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    HMODULE module() const { return m_module; }
    std::string resource(LPCWSTR type, LPCWSTR name) const
    {
        HRSRC found = FindResourceW(m_module, name, type);
        if (found == nullptr)
            return {};
        const auto *data = static_cast<const char *>(LockResource(LoadResource(m_module, found)));
        return std::string(data, SizeofResource(m_module, found));
    }

private:
    HMODULE m_module;
};

std::wstring versionString(const std::vector<char> &info, const wchar_t *name)
{
    void *value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0)
        return {};
    return static_cast<const wchar_t *>(value);
}

TEST(ResourcesTest, VersionInformationAgreesWithTheAboutWindow)
{
    const std::wstring path = programPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    EXPECT_EQ(versionString(info, L"ProductName"), L"Tessarin");
    EXPECT_EQ(versionString(info, L"FileDescription"), L"Tessarin");
    // The About window's "Version：2004" is the product's version.
    EXPECT_EQ(versionString(info, L"ProductVersion"), L"2004");
    EXPECT_EQ(versionString(info, L"OriginalFilename"), L"tessarin.exe");
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), 2004u);
}

TEST(ResourcesTest, ManifestAsksForCommonControlsSixPerMonitorDensityAndNoElevation)
{
    const Program program;
    ASSERT_NE(program.module(), nullptr);
    const std::string manifest = program.resource(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

TEST(ResourcesTest, IconInSeveralSizes)
{
    const Program program;
    ASSERT_NE(program.module(), nullptr);
    for (const int size : { 16, 32, 48, 256 }) {
        auto icon = static_cast<HICON>(
            LoadImageW(program.module(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO iconInfo {};
        ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
        BITMAP bitmap {};
        GetObjectW(iconInfo.hbmColor != nullptr ? iconInfo.hbmColor : iconInfo.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        if (iconInfo.hbmColor != nullptr)
            DeleteObject(iconInfo.hbmColor);
        DeleteObject(iconInfo.hbmMask);
        DestroyIcon(icon);
    }
}

} // namespace
