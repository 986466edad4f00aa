// The platform's digest service on real files: known SHA-256 answers across
// buffer sizes, the size told without reading, the stop, and what stands in
// the way of a file's bytes.
#include "ContentDigest.h"

#include "NativePath.h"
#include "Platform.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <vector>

namespace tessarin::test {
namespace {

std::string hexOf(const Sha256Digest &digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest)
        hex.append({ kDigits[byte >> 4], kDigits[byte & 0x0f] });
    return hex;
}

// 5 MiB and 17 bytes that repeat nowhere near a buffer's length.
std::string scrambled()
{
    std::string bytes(5 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((static_cast<std::uint32_t>(i) * 2654435761u) >> 24);
    return bytes;
}

struct KnownAnswer {
    const char *name;
    std::string content;
    const char *sha256;
};

class ContentDigestTest : public testing::Test {
protected:
    std::string path(const char *name, const std::string &content = {}) const
    {
        tree.file(name, content);
        return native(name);
    }
    std::string native(const char *name) const { return tree.rootText() + NativeSeparator() + name; }

    FileDigest digest(const std::string &nativePath, DigestRequest request = {}, std::size_t bufferBytes = 0)
    {
        buffer.resize(bufferBytes == 0 ? service->BufferBytes() : bufferBytes);
        return service->Digest(nativePath, request, buffer, stop);
    }

    TempTree tree;
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
    std::vector<std::byte> buffer;
    std::atomic<bool> stop { false };
};

TEST_F(ContentDigestTest, GivesKnownAnswersWhateverTheBuffer)
{
    const KnownAnswer answers[] = {
        { "empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "million-a", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
        { "scrambled", scrambled(), "a1f75d165140bc4bfb707d8ce39c6ce2b8c92e208efe423ffa1e323de7e8e380" },
    };
    ASSERT_GE(service->BufferBytes(), 4096u);
    for (const KnownAnswer &answer : answers) {
        const std::string file = path(answer.name, answer.content);
        // The service's own buffer, one that splits every read unevenly, and
        // one just past the service's, so that reads end at other places.
        for (const std::size_t bytes : { std::size_t(0), std::size_t(4097), service->BufferBytes() + 1 }) {
            SCOPED_TRACE(std::string(answer.name) + ", buffer " + std::to_string(bytes));
            std::atomic<std::uint64_t> read { 0 };
            const FileDigest found = digest(file, { answer.content.size(), true, &read }, bytes);
            ASSERT_EQ(found.outcome, FileDigest::Outcome::Digested) << DescribeReason(found.failure);
            EXPECT_EQ(found.size, answer.content.size());
            EXPECT_EQ(hexOf(found.sha256), answer.sha256);
            EXPECT_EQ(read.load(), answer.content.size());
        }
    }
}

TEST_F(ContentDigestTest, TellsTheSizeWithoutReadingWhenThatDecides)
{
    const std::string file = path("ten", "0123456789");
    std::atomic<std::uint64_t> read { 0 };
    // Another size than expected: nothing to digest.
    FileDigest found = digest(file, { 11, true, &read });
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Sized);
    EXPECT_EQ(found.size, 10u);
    // No digest asked.
    found = digest(file, { 10, false, &read });
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Sized);
    EXPECT_EQ(found.size, 10u);
    found = digest(file, { std::nullopt, false, &read });
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Sized);
    EXPECT_EQ(read.load(), 0u);
    // The size expected: read.
    found = digest(file, { 10, true, &read });
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Digested);
    EXPECT_EQ(read.load(), 10u);
}

TEST_F(ContentDigestTest, StopsBetweenReads)
{
    const std::string file = path("abc", "abc");
    stop = true;
    EXPECT_EQ(digest(file).outcome, FileDigest::Outcome::Stopped);
}

TEST_F(ContentDigestTest, SaysWhatStandsInTheWay)
{
    FileDigest found = digest(native("gone"));
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::Missing);

    found = digest(native("gone") + NativeSeparator() + "below");
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::Missing);

    tree.folder("folder");
    found = digest(native("folder"));
    EXPECT_EQ(found.outcome, FileDigest::Outcome::Failed);
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::NotAFile);
    EXPECT_EQ(found.failure.entry, "folder");

    // A NUL ends the path for the system, which would read a shorter one.
    path("abc", "abc");
    found = digest(native("abc") + std::string(1, '\0') + "x");
    EXPECT_EQ(found.failure.kind, FailureReason::Kind::Missing);
}

} // namespace
} // namespace tessarin::test
