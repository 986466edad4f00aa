// The registry on this system: the viewer found on the search path, the
// second lookup absent, and every open that asks to change refused.
#include "PosixRegistry.h"

#include "TempTree.h"

#include <array>
#include <gtest/gtest.h>

namespace tessarin {
namespace {

namespace fs = std::filesystem;

const std::string kViewerKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr fs::perms kExecutable = fs::perms::owner_all;

struct ReadResult {
    RegistryResult result;
    // Starts as kRegNone, so a test that sees kRegSz knows the query wrote it.
    std::uint32_t type = kRegNone;
    std::string data;
};

// Opens the viewer key, queries one value and closes the key again whatever the query returned, so
// tests can call it repeatedly on one registry. It uses EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value. When the query fails, data stays empty.
ReadResult readViewer(posix::PosixRegistry &registry, const std::string &valueName = "PATH")
{
    RegistryKey key = 0;
    const RegistryResult opened = registry.OpenKey(kHkeyLocalMachine, kViewerKey, kKeyRead, key);
    EXPECT_EQ(opened, kErrorSuccess);
    std::array<std::uint8_t, 1024> buffer {};
    ReadResult read {};
    // Goes in as the buffer's capacity and comes back as the number of bytes stored, the ending
    // NUL included.
    std::uint32_t size = buffer.size();
    read.result = registry.QueryValue(key, valueName, read.type, buffer, size);
    if (read.result == kErrorSuccess)
        read.data.assign(buffer.begin(), buffer.begin() + size);
    EXPECT_EQ(registry.CloseKey(key), kErrorSuccess);
    return read;
}

class PosixRegistryViewer : public ::testing::Test {
protected:
    // Must stay declared before the two paths, whose initializers call it.
    test::TempTree scratch;
    std::string first = scratch.folder("first").string();
    std::string second = scratch.folder("second").string();
};

// The order of the list wins over the order of the search path.
TEST_F(PosixRegistryViewer, FirstOfTheListFoundOnPathWithItsNul)
{
    scratch.file("first/kinfocenter", "#!/bin/sh\n", kExecutable);
    scratch.file("second/hardinfo", "#!/bin/sh\n", kExecutable);
    // The search path also carries a relative entry, an empty one and a trailing slash. The
    // expected result has a single slash before "hardinfo", so the one given must not be doubled.
    posix::PosixRegistry registry("relative/bin::" + first + ":" + second + "/", { "hardinfo", "kinfocenter" });

    // Asked for in lower case, where the other tests use "PATH": the value name matches in any
    // letter case.
    const ReadResult read = readViewer(registry, "path");
    EXPECT_EQ(read.result, kErrorSuccess);
    EXPECT_EQ(read.type, kRegSz);
    EXPECT_EQ(read.data, second + "/hardinfo" + std::string(1, '\0'));
}

TEST_F(PosixRegistryViewer, SkipsWhatCannotRun)
{
    // Both entries in the first folder bear a viewer's name, but one is a file written without
    // kExecutable and the other is a folder, so the search has to go on to the second folder.
    scratch.file("first/hardinfo", "not executable");
    scratch.folder("first/kinfocenter");
    scratch.file("second/gnome-system-monitor", "#!/bin/sh\n", kExecutable);
    posix::PosixRegistry registry(first + ":" + second, posix::PosixRegistry::DefaultViewers());

    EXPECT_EQ(readViewer(registry).data, second + "/gnome-system-monitor" + std::string(1, '\0'));
}

TEST_F(PosixRegistryViewer, AbsentWhenNoneInstalled)
{
    posix::PosixRegistry registry(first + ":" + second, posix::PosixRegistry::DefaultViewers());

    // Only the query fails: readViewer still expects the key itself to open with no viewer
    // installed.
    EXPECT_EQ(readViewer(registry).result, kErrorFileNotFound);
}

// The viewer is looked for at each query, so one installed later is found.
TEST_F(PosixRegistryViewer, LooksAgainAtEachQuery)
{
    posix::PosixRegistry registry(first, { "hardinfo" });
    // Both reads use the same registry object, so a result remembered from the first one would
    // fail the second.
    EXPECT_EQ(readViewer(registry).result, kErrorFileNotFound);
    scratch.file("first/hardinfo", "#!/bin/sh\n", kExecutable);
    EXPECT_EQ(readViewer(registry).result, kErrorSuccess);
}

TEST_F(PosixRegistryViewer, TooSmallBufferIsMoreData)
{
    scratch.file("first/hardinfo", "#!/bin/sh\n", kExecutable);
    posix::PosixRegistry registry(first, { "hardinfo" });
    RegistryKey key = 0;
    ASSERT_EQ(registry.OpenKey(kHkeyLocalMachine, kViewerKey, kKeyRead, key), kErrorSuccess);
    // Filled with 9s so that the last check can show that a refused query writes nothing into the
    // buffer.
    std::array<std::uint8_t, 4> buffer { 9, 9, 9, 9 };
    std::uint32_t type = kRegNone;
    std::uint32_t size = buffer.size();

    EXPECT_EQ(registry.QueryValue(key, "PATH", type, buffer, size), kErrorMoreData);
    // The size comes back as what the value needs. sizeof counts the literal's NUL, so "/hardinfo"
    // adds 10: a folder path of 20 characters needs 30 bytes.
    EXPECT_EQ(size, first.size() + sizeof("/hardinfo"));
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4> { 9, 9, 9, 9 }));
    registry.CloseKey(key);
}

struct OpenCase {
    const char *name;
    RegistryKey root;
    std::string key;
    std::uint32_t access;
    RegistryResult expected;
};

// gtest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

// Rights are judged before the key is looked up: asking to write to a missing key gives
// kErrorAccessDenied, not kErrorFileNotFound. One right to change is enough to refuse the open,
// even beside a right to read.
const OpenCase kOpenCases[] = {
    { "ViewerKeyToRead", kHkeyLocalMachine, kViewerKey, kKeyRead, kErrorSuccess },
    { "ViewerKeyAnyCase", kHkeyLocalMachine, "software\\MICROSOFT\\shared tools\\msinfo", kKeyQueryValue,
        kErrorSuccess },
    { "KeyAbove", kHkeyLocalMachine, "SOFTWARE\\Microsoft", kKeyRead, kErrorSuccess },
    { "ReadAndWriteRights", kHkeyLocalMachine, kViewerKey, kKeyReadWrite, kErrorAccessDenied },
    { "SetValue", kHkeyLocalMachine, kViewerKey, kKeyQueryValue | kKeySetValue, kErrorAccessDenied },
    { "CreateSubKey", kHkeyLocalMachine, kViewerKey, kKeyCreateSubKey, kErrorAccessDenied },
    { "CreateLink", kHkeyLocalMachine, kViewerKey, kKeyCreateLink, kErrorAccessDenied },
    { "Delete", kHkeyLocalMachine, kViewerKey, 0x00010000, kErrorAccessDenied },
    { "WriteRightsOnMissingKey", kHkeyLocalMachine, "SOFTWARE\\Nothing", kKeyReadWrite, kErrorAccessDenied },
    { "SharedToolsLocationAbsent", kHkeyLocalMachine, "SOFTWARE\\Microsoft\\Shared Tools Location", kKeyRead,
        kErrorFileNotFound },
    { "OtherRoot", kHkeyCurrentUser, kViewerKey, kKeyRead, kErrorFileNotFound },
    { "NoRoot", 0, kViewerKey, kKeyRead, kErrorInvalidHandle },
};

class PosixRegistryOpen : public ::testing::TestWithParam<OpenCase> { };

TEST_P(PosixRegistryOpen, OpensOnlyToRead)
{
    const OpenCase &c = GetParam();
    // No search path and no viewers: whether a key opens must not depend on a viewer being found.
    posix::PosixRegistry registry("", {});
    // Starts nonzero so that the check for 0 after a refused open proves that OpenKey cleared it.
    RegistryKey key = 0xDEAD;

    EXPECT_EQ(registry.OpenKey(c.root, c.key, c.access, key), c.expected);
    if (c.expected == kErrorSuccess) {
        EXPECT_NE(key, 0u);
        EXPECT_EQ(registry.CloseKey(key), kErrorSuccess);
        EXPECT_EQ(registry.CloseKey(key), kErrorInvalidHandle) << "closed twice";
    } else {
        EXPECT_EQ(key, 0u);
    }
    // 0 is what a refused open leaves in the key, and closing it is an error in every case.
    EXPECT_EQ(registry.CloseKey(0), kErrorInvalidHandle);
}

// The last argument names each test after its case, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Opens, PosixRegistryOpen, ::testing::ValuesIn(kOpenCases),
    [](const ::testing::TestParamInfo<OpenCase> &info) { return info.param.name; });

} // namespace
} // namespace tessarin
