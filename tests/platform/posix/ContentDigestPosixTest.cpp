// The POSIX digest service where the system stands in the way: a file it
// refuses to read, and a FIFO put where a file was.
#include "ContentDigest.h"
#include "Platform.h"
#include "RefusedTree.h"
#include "TempTree.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace tessarin::test {
namespace {

FileDigest digestOf(const std::string &nativePath)
{
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
    std::vector<std::byte> buffer(service->BufferBytes());
    const std::atomic<bool> stop { false };
    return service->Digest(nativePath, {}, buffer, stop);
}

// Runs again as an unprivileged user when the suite runs as root.
TEST(ContentDigestRefused, AFileThatCannotBeReadIsUnreadableInTheSystemsWords)
{
    if (!PermissionsBind())
        GTEST_SKIP() << RefusedTree::SkipReason();
    TempTree tree;
    const std::string file = tree.file("locked.dll", "abc", std::filesystem::perms::none).string();
    const FileDigest found = digestOf(file);
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::Unreadable);
    EXPECT_EQ(found.failure.message, std::strerror(EACCES));
    EXPECT_EQ(DescribeReason(found.failure), std::string("cannot be read (") + std::strerror(EACCES) + ")");
}

TEST(ContentDigest, AFifoIsNoFileAndIsNotWaitedFor)
{
    TempTree tree;
    const std::string fifo = (tree.root() / "pipe.dll").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // No writer ever comes: a blocking open would wait for ever.
    const FileDigest found = digestOf(fifo);
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::NotAFile);
    EXPECT_EQ(found.failure.entry, "fifo");
}

} // namespace
} // namespace tessarin::test
