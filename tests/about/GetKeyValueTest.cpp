// GetKeyValue against an in-memory registry: what it reads, what it refuses,
// and that it only ever asks for the read right and closes what it opens.
#include "AboutServices.h"
#include "EmptyValueError.h"
#include "SystemInfoLauncher.h"

#include <gtest/gtest.h>

namespace tessarin {
namespace {

const std::string kKey = "SOFTWARE\\Tessarin Test";
const std::string kValue = "Viewer";

enum class Outcome { Read, NotRead, Throws };

// Where the store keeps the value, against where GetKeyValue looks.
enum class Place { AsAsked, OtherKey, OtherRoot, OtherValueName };

struct GetKeyValueCase {
    const char *name;
    FakeRegistry::Value stored;
    std::string keyValIn;
    Outcome outcome;
    std::string keyValOut;
    Place place = Place::AsAsked;
    std::uint32_t grantedRights = 0xFFFFFFFF; // what the key lets its user open it for
};

void PrintTo(const GetKeyValueCase &c, std::ostream *os)
{
    *os << c.name;
}

FakeRegistry::Value text(const std::string &bytes, bool withNul = true)
{
    return FakeRegistry::String(bytes, withNul);
}

FakeRegistry::Value raw(std::uint32_t type, const std::string &bytes)
{
    return FakeRegistry::Raw(type, { bytes.begin(), bytes.end() });
}

const GetKeyValueCase kCases[] = {
    { "StringWithNul", text("C:\\Tools\\view.exe"), "", Outcome::Read, "C:\\Tools\\view.exe" },
    { "StringWithoutNul", text("abc", false), "", Outcome::Read, "abc" },
    { "OnlyOneNulDropped", raw(kRegSz, std::string("ab\0\0", 4)), "", Outcome::Read, std::string("ab\0", 3) },
    { "NulAloneIsEmptyText", text(""), "old", Outcome::Read, "" },
    { "ExactlyFillsBuffer", text(std::string(1023, 'x')), "", Outcome::Read, std::string(1023, 'x') },
    { "OverBufferIsAbsent", text(std::string(1024, 'x')), "old", Outcome::NotRead, "" },
    { "Dword", FakeRegistry::Dword(0x12AB00CD), "", Outcome::Read, "&h12AB00CD" },
    // Its high bytes are 0, so the stored bytes end in NUL: the value keeps them.
    { "DwordEndingInZeroBytes", FakeRegistry::Dword(0x00000A0B), "", Outcome::Read, "&h00000A0B" },
    { "ExpandableStringLeavesKeyVal", raw(kRegExpandSz, std::string("%WINDIR%\0", 9)), "as it came", Outcome::Read,
        "as it came" },
    { "BinaryLeavesEmptyKeyValEmpty", raw(kRegBinary, "\x01\x02\x03"), "", Outcome::Read, "" },
    { "SizeZeroRaises", raw(kRegSz, ""), "old", Outcome::Throws, "old" },
    { "MissingKey", text("x"), "old", Outcome::NotRead, "", Place::OtherKey },
    { "KeyUnderAnotherRoot", text("x"), "old", Outcome::NotRead, "", Place::OtherRoot },
    { "MissingValue", text("x"), "old", Outcome::NotRead, "", Place::OtherValueName },
    { "OpenRefusedForItsRights", text("x"), "old", Outcome::NotRead, "", Place::AsAsked, 0 },
    // A user who may only read still reads it: nothing more than the read right is asked for.
    { "ReadOnlyKeyIsRead", text("x"), "", Outcome::Read, "x", Place::AsAsked, kKeyRead },
};

class GetKeyValueTest : public ::testing::TestWithParam<GetKeyValueCase>, protected AboutServices {
protected:
    SystemInfoLauncher about { registry, launcher, search, messageBox };
};

TEST_P(GetKeyValueTest, ReadsOrRefuses)
{
    const GetKeyValueCase &c = GetParam();
    registry.SetValue(c.place == Place::OtherRoot ? kHkeyCurrentUser : kHkeyLocalMachine,
        c.place == Place::OtherKey ? kKey + " Other" : kKey, c.place == Place::OtherValueName ? "Other" : kValue,
        c.stored);
    if (c.place != Place::OtherKey && c.place != Place::OtherRoot)
        registry.SetKey(kHkeyLocalMachine, kKey, c.grantedRights);
    const bool keyOpens
        = c.place != Place::OtherKey && c.place != Place::OtherRoot && (kKeyRead & ~c.grantedRights) == 0;
    std::string keyVal = c.keyValIn;
    const RegistryKey root = kHkeyLocalMachine;

    if (c.outcome == Outcome::Throws) {
        EXPECT_THROW(about.GetKeyValue(root, kKey, kValue, keyVal), EmptyValueError);
    } else {
        const Status result = about.GetKeyValue(root, kKey, kValue, keyVal);
        EXPECT_EQ(result, c.outcome == Outcome::Read ? kStatusTrue : kStatusFalse);
    }
    EXPECT_EQ(keyVal, c.keyValOut);

    ASSERT_EQ(registry.OpenMasks().size(), 1u);
    EXPECT_EQ(registry.OpenMasks()[0], 0x20019u);
    EXPECT_EQ(registry.OpenHandles(), 0u) << "a handle was left open";
    ASSERT_EQ(registry.ClosedHandles().size(), 1u);
    // Closed on every path, with the handle 0 when the open failed.
    EXPECT_EQ(registry.ClosedHandles()[0] != 0, keyOpens);
    EXPECT_TRUE(messageBox.shown.empty());
    EXPECT_TRUE(launcher.launched.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, GetKeyValueTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<GetKeyValueCase> &info) { return info.param.name; });

} // namespace
} // namespace tessarin
