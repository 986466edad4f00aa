// The registry through the wide-character functions, on a key of the test's
// own under HKEY_CURRENT_USER, made and removed by the test: texts come back
// in the ANSI code page, sizes count those bytes.
#include "FakeServices.h"
#include "LocaleEncoding.h"
#include "Platform.h"
#include "SystemInfoLauncher.h"
#include "WindowsApi.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace tessarin::test {
namespace {

// Reads a real registry key through the Registry interface and compares types, bytes, sizes and
// error codes with what was stored. SetUp writes the values with the system's wide functions, so
// the code under test only reads them, and TearDown deletes the key again. The tests share
// keyName, and query wraps QueryValue so that one result carries everything a call gave back. The
// last test goes one layer up, through SystemInfoLauncher, to the same values.
class Win32RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (GetACP() != 936)
            GTEST_SKIP() << "ANSI code page " << GetACP() << ", not 936: run with LANG=zh_CN.UTF-8 under Wine";
        std::random_device seed;
        // The random number keeps test runs at the same time off each other's keys.
        keyName = "Software\\Tessarin Tests\\key-" + std::to_string(seed());
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(
                      HKEY_CURRENT_USER, wide(keyName).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        setString(key, L"Viewer", REG_SZ, L"C:\\程序\\查看器.exe");
        setString(key, L"Expand", REG_EXPAND_SZ, L"%SystemRoot%\\system32");
        // Four different bytes, so a wrong byte order would show: in memory they are 78 56 34 12.
        const DWORD number = 0x12345678;
        RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&number), sizeof number);
        // Stored with no bytes at all, not even an ending zero.
        RegSetValueExW(key, L"Empty", 0, REG_SZ, nullptr, 0);
        HKEY sub = nullptr;
        RegCreateKeyExW(key, L"Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
        setString(sub, L"", REG_SZ, L"default");
        RegCloseKey(sub);
        RegCloseKey(key);
        // Set only after the key exists: a skip or a failed creation leaves SetUp earlier.
        created = true;
    }

    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when keyName is still empty and there is no key
        // of the test's own to delete.
        if (!created)
            return;
        // The key holds Sub, and RegDeleteKeyW refuses a key with subkeys, so the whole tree is
        // deleted.
        EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, wide(keyName).c_str()), ERROR_SUCCESS);
        // The parent goes once no other test's key is left in it.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Tessarin Tests");
        HKEY key = nullptr;
        EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, wide(keyName).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    }

    // Widens byte by byte, which is right for ASCII only; keyName is ASCII.
    static std::wstring wide(const std::string &ascii) { return std::wstring(ascii.begin(), ascii.end()); }

    static void setString(HKEY key, const wchar_t *name, DWORD type, const std::wstring &text)
    {
        // The registry wants a size in bytes with the ending zero: the 13 characters of the Viewer
        // text make (13 + 1) * 2 = 28.
        RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE *>(text.c_str()),
            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    // The value's bytes as QueryValue gives them, with its type and result.
    struct Read {
        RegistryResult result;
        std::uint32_t type;
        std::string bytes;
        std::uint32_t size;
    };
    Read query(Registry &registry, RegistryKey key, const std::string &name, std::size_t bufferSize = 256)
    {
        // The filler makes bytes that QueryValue did not write recognisable.
        std::vector<std::uint8_t> buffer(bufferSize, 0xEE);
        Read read {};
        read.size = static_cast<std::uint32_t>(bufferSize);
        read.result = registry.QueryValue(key, name, read.type, buffer, read.size);
        // After a failure size may be larger than the buffer, such as 19 for a buffer of 8, so the
        // whole buffer is kept instead of reading past its end.
        const std::size_t stored = read.result == kErrorSuccess ? read.size : bufferSize;
        read.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(stored));
        return read;
    }

    std::string keyName;
    bool created = false;
};

TEST_F(Win32RegistryTest, ReadsValuesAsTheAnsiFunctionsDo)
{
    const std::unique_ptr<Registry> registry = MakeRegistry();
    // The first 24 characters of keyName are the two parent names with their backslashes, so
    // substr(24) below leaves "key-" and the number.
    RegistryKey key = 0;
    // Key names compare without regard to case.
    ASSERT_EQ(registry->OpenKey(kHkeyCurrentUser, "SOFTWARE\\tessarin tests\\" + keyName.substr(24), kKeyRead, key),
        kErrorSuccess);
    ASSERT_NE(key, 0u);

    // Stored as "Viewer": value names ignore case as well.
    const Read viewer = query(*registry, key, "viewer");
    EXPECT_EQ(viewer.result, kErrorSuccess);
    EXPECT_EQ(viewer.type, kRegSz);
    // In GBK each Chinese character takes two bytes: 8 ASCII and 5 Chinese characters make 18, and
    // 19 with the ending zero.
    const std::string ansi = Utf8ToLocale("C:\\程序\\查看器.exe");
    EXPECT_EQ(viewer.bytes, ansi + '\0');
    EXPECT_EQ(viewer.size, ansi.size() + 1); // 16 GBK bytes, where the stored value has 30

    const Read expand = query(*registry, key, "Expand");
    EXPECT_EQ(expand.type, kRegExpandSz);
    // The variable comes back unexpanded; only the type tells the caller that it holds one.
    EXPECT_EQ(expand.bytes, std::string("%SystemRoot%\\system32") + '\0');

    const Read number = query(*registry, key, "Number");
    EXPECT_EQ(number.type, kRegDword);
    // Numbers pass through without text conversion. The length is given because a binary value has
    // no ending zero.
    EXPECT_EQ(number.bytes, std::string("\x78\x56\x34\x12", 4));

    const Read empty = query(*registry, key, "Empty");
    EXPECT_EQ(empty.result, kErrorSuccess);
    EXPECT_EQ(empty.size, 0u);

    // Too small a buffer: the size needed in ANSI bytes, the buffer untouched.
    const Read small = query(*registry, key, "Viewer", 8);
    EXPECT_EQ(small.result, kErrorMoreData);
    EXPECT_EQ(small.size, ansi.size() + 1);
    EXPECT_EQ(small.bytes, std::string(8, '\xEE'));

    EXPECT_EQ(query(*registry, key, "Missing").result, kErrorFileNotFound);

    // A key below an open one, and its unnamed value.
    RegistryKey sub = 0;
    ASSERT_EQ(registry->OpenKey(key, "Sub", kKeyRead, sub), kErrorSuccess);
    EXPECT_EQ(query(*registry, sub, "").bytes, std::string("default") + '\0');
    EXPECT_EQ(registry->CloseKey(sub), kErrorSuccess);

    EXPECT_EQ(registry->CloseKey(key), kErrorSuccess);
    // The test's copy of the handle keeps its old number after closing, and using it again has to
    // give an error.
    EXPECT_EQ(registry->CloseKey(key), kErrorInvalidHandle);
    EXPECT_EQ(query(*registry, key, "Viewer").result, kErrorInvalidHandle);
    EXPECT_EQ(registry->CloseKey(0), kErrorInvalidHandle);
}

TEST_F(Win32RegistryTest, MissingKeyLeavesNoHandle)
{
    const std::unique_ptr<Registry> registry = MakeRegistry();
    // Starts nonzero, so the zero checked below can only come from OpenKey.
    RegistryKey key = 0x1234;
    EXPECT_EQ(registry->OpenKey(kHkeyCurrentUser, keyName + "\\None", kKeyRead, key), kErrorFileNotFound);
    EXPECT_EQ(key, 0u);
    key = 0x1234;
    // The key name exists here, so the error is about the parent handle, which is neither a root
    // nor an open key.
    EXPECT_EQ(registry->OpenKey(0x42, keyName, kKeyRead, key), kErrorInvalidHandle);
    EXPECT_EQ(key, 0u);
}

// The About window's lookup over the real registry, with the root it is given.
TEST_F(Win32RegistryTest, GetKeyValueReadsTheTestsValue)
{
    const std::unique_ptr<Registry> registry = MakeRegistry();
    const std::unique_ptr<DirectorySearch> search = MakeDirectorySearch();
    FakeProgramLauncher launcher;
    FakeMessageBox messageBox;
    // Takes the four objects above, which are declared first so that they outlive it.
    SystemInfoLauncher about(*registry, launcher, *search, messageBox);
    std::string value;
    EXPECT_EQ(about.GetKeyValue(kHkeyCurrentUser, keyName, "Viewer", value), kStatusTrue);
    EXPECT_EQ(LocaleToUtf8(value), "C:\\程序\\查看器.exe");
    EXPECT_EQ(about.GetKeyValue(kHkeyCurrentUser, keyName, "Number", value), kStatusTrue);
    // The number becomes hexadecimal text with its highest digits first, unlike the stored byte
    // order.
    EXPECT_EQ(value, "&h12345678");
    EXPECT_EQ(about.GetKeyValue(kHkeyCurrentUser, keyName, "Missing", value), kStatusFalse);
    // The text of the lookup before is cleared, not left behind.
    EXPECT_EQ(value, "");
}

} // namespace
} // namespace tessarin::test
