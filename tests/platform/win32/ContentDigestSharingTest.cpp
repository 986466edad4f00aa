// The Windows digest service beside other programs' handles: a file held
// without sharing is unreadable in the system's words, and one that another
// program writes while it shares reading is read.
#include "ContentDigest.h"
#include "HeldFile.h"
#include "LocaleEncoding.h"
#include "Platform.h"
#include "SystemWords.h"
#include "TempTree.h"
#include "WindowsApi.h"

#include <gtest/gtest.h>
#include <vector>

namespace tessarin::test {
namespace {

class ContentDigestSharing : public testing::Test {
protected:
    FileDigest digest(const std::string &name)
    {
        std::vector<std::byte> buffer(service->BufferBytes());
        const std::atomic<bool> stop { false };
        return service->Digest(tree.rootText() + "\\" + name, {}, buffer, stop);
    }

    TempTree tree;
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
};

TEST_F(ContentDigestSharing, AFileHeldWithoutSharingIsASharingViolation)
{
    const std::filesystem::path file = tree.file("locked.dll", "abc");
    const HeldFile held(file, GENERIC_READ, 0);
    ASSERT_TRUE(held.open());
    const FileDigest found = digest("locked.dll");
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::Unreadable);
    EXPECT_EQ(found.failure.message, Utf8ToLocale(SystemWords(ERROR_SHARING_VIOLATION)));
}

TEST_F(ContentDigestSharing, AFileAnotherProgramWritesOrDeletesIsRead)
{
    const std::filesystem::path file = tree.file("log.txt", "abc");
    // The usual writer lets others read only; the service's own sharing of
    // writes and deletes is what lets it open the file beside such a handle.
    for (const DWORD share : { DWORD(FILE_SHARE_READ), DWORD(FILE_SHARE_READ | FILE_SHARE_DELETE) }) {
        const HeldFile writer(file, GENERIC_WRITE, share);
        ASSERT_TRUE(writer.open());
        const FileDigest found = digest("log.txt");
        EXPECT_EQ(found.outcome, FileDigest::Outcome::Digested) << DescribeReason(found.failure);
        EXPECT_EQ(found.size, 3u);
    }
}

} // namespace
} // namespace tessarin::test
