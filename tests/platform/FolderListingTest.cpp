// A folder's listing as the probes look names up in it: every name at its
// place, whatever the folder's size, on both sides of the size where the
// index needs wider slots.
#include "FolderListing.h"

#include <gtest/gtest.h>
#include <string>

namespace tessarin::test {

namespace {

class FolderListingSizeTest : public testing::TestWithParam<std::size_t> { };

// Built piece by piece: GCC 12 warns falsely of an overlap on "f" + ... at -O2.
std::string nameOf(std::size_t i)
{
    std::string name = "f";
    name += std::to_string(i);
    name += ".dat";
    return name;
}

TEST_P(FolderListingSizeTest, FindsEveryNameAtItsPlaceAndNoOther)
{
    const std::size_t size = GetParam();
    FolderListing listing;
    for (std::size_t i = 0; i < size; ++i)
        listing.Add(nameOf(i), i % 3 == 0 ? ListedType::Unresolved : ListedType::RegularFile);
    listing.Seal();
    ASSERT_EQ(listing.Size(), size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::string name = nameOf(i);
        ASSERT_EQ(listing.Find(name), i) << name;
        ASSERT_EQ(listing.Name(i), name);
    }
    EXPECT_EQ(listing.Find(nameOf(size)), FolderListing::npos);
    EXPECT_EQ(listing.Find("F0.dat"), FolderListing::npos);
    EXPECT_EQ(listing.Find(""), FolderListing::npos);
    if (size > 0) {
        EXPECT_EQ(listing.Type(0), ListedType::Unresolved);
        listing.SetType(0, ListedType::Folder);
        EXPECT_EQ(listing.Type(listing.Find("f0.dat")), ListedType::Folder);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FolderListingSizeTest, testing::Values(0, 1, 100, 65534, 65535, 65536, 70000));

// The longest name a folder can hold, and one byte of every value.
TEST(FolderListing, NamesOfAnyBytesAndLengthAreFoundExactly)
{
    FolderListing listing;
    const std::string longest(255, 'x');
    const std::string bytes("\0\x01\x7f\x80\xff/\\", 7);
    listing.Add(longest, ListedType::RegularFile);
    listing.Add(bytes, ListedType::Other);
    listing.Add(longest.substr(1), ListedType::RegularFile);
    listing.Seal();
    EXPECT_EQ(listing.Find(longest), 0U);
    EXPECT_EQ(listing.Find(bytes), 1U);
    EXPECT_EQ(listing.Find(longest.substr(1)), 2U);
    EXPECT_EQ(listing.Find(longest + "x"), FolderListing::npos);
    EXPECT_EQ(listing.Find(bytes.substr(0, 6)), FolderListing::npos);
}

} // namespace
} // namespace tessarin::test
