// The content checks' scheduler over a fake digest service whose files a
// test holds back or lets go: results in manifest order as soon as the next
// is in, the big files first, what each comparison finds, and the stop.
// Then once over real files with the platform's service.
#include "ContentChecks.h"

#include "DigestLine.h"
#include "Platform.h"
#include "TempTree.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>

namespace tessarin::test {
namespace {

using namespace std::chrono_literals;

Sha256Digest digestOf(std::uint8_t seed)
{
    Sha256Digest digest {};
    digest.fill(seed);
    return digest;
}

// Files by path: their size and digest, or a failure. A held file is not
// answered until it is let go (or the stop flag rises).
class FakeDigest final : public ContentDigest {
public:
    struct File {
        std::uint64_t size = 0;
        Sha256Digest sha256 {};
        bool unreadable = false;
    };

    void add(const std::string &path, File file) { m_files[path] = file; }
    void hold(const std::string &path)
    {
        const std::lock_guard lock(m_mutex);
        m_held.insert(path);
    }
    void release(const std::string &path)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held.erase(path);
        }
        m_changed.notify_all();
    }
    // Waits until the path's reading has begun.
    bool waitStarted(const std::string &path)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 10s, [&] { return m_startedSet.count(path) != 0; });
    }
    std::vector<std::string> started() const
    {
        const std::lock_guard lock(m_mutex);
        return m_started;
    }
    std::vector<DigestRequest> requests(const std::string &path) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_requests.find(path);
        return found == m_requests.end() ? std::vector<DigestRequest> {} : found->second;
    }
    std::size_t buffers() const
    {
        const std::lock_guard lock(m_mutex);
        return m_buffers.size();
    }
    int mostAtOnce() const
    {
        const std::lock_guard lock(m_mutex);
        return m_mostAtOnce;
    }

    std::size_t BufferBytes() const noexcept override { return 1000; }

    FileDigest Digest(const std::string &nativePath, const DigestRequest &request, std::span<std::byte> buffer,
        const std::atomic<bool> &stop) override
    {
        std::unique_lock lock(m_mutex);
        m_started.push_back(nativePath);
        m_startedSet.insert(nativePath);
        m_requests[nativePath].push_back(request);
        m_buffers.insert(buffer.data());
        EXPECT_EQ(buffer.size(), BufferBytes());
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_atOnce);
        m_changed.notify_all();
        while (m_held.count(nativePath) != 0 && !stop.load())
            m_changed.wait_for(lock, 1ms);
        --m_atOnce;
        FileDigest digest;
        if (stop.load()) {
            digest.outcome = FileDigest::Outcome::Stopped;
            return digest;
        }
        const File &file = m_files.at(nativePath);
        if (file.unreadable) {
            digest.failure = FailureReason { FailureReason::Kind::Unreadable, "Permission denied", {}, -1, -1 };
            return digest;
        }
        digest.size = file.size;
        if (!request.sha256 || (request.expectedSize && *request.expectedSize != file.size)) {
            digest.outcome = FileDigest::Outcome::Sized;
            return digest;
        }
        if (request.bytesRead != nullptr)
            request.bytesRead->fetch_add(file.size);
        digest.sha256 = file.sha256;
        digest.outcome = FileDigest::Outcome::Digested;
        return digest;
    }

private:
    std::map<std::string, File> m_files;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_held;
    std::vector<std::string> m_started;
    std::set<std::string> m_startedSet;
    std::map<std::string, std::vector<DigestRequest>> m_requests;
    std::set<const std::byte *> m_buffers;
    int m_atOnce = 0;
    int m_mostAtOnce = 0;
};

ContentJob job(std::size_t index, std::string path, std::optional<std::uint64_t> size,
    std::optional<Sha256Digest> sha256 = std::nullopt)
{
    return ContentJob { index, std::move(path), ExpectedContent { size, sha256 } };
}

std::vector<std::size_t> indexesOf(ContentChecks &checks)
{
    std::vector<std::size_t> indexes;
    while (const std::optional<ContentResult> result = checks.Next())
        indexes.push_back(result->index);
    return indexes;
}

TEST(ContentChecks, ComparesTheSizeFirstThenTheDigest)
{
    FakeDigest fake;
    fake.add("same", { 10, digestOf(1) });
    fake.add("longer", { 12, digestOf(1) });
    fake.add("changed", { 10, digestOf(2) });
    fake.add("sized", { 10, digestOf(3) });
    fake.add("digestOnly", { 10, digestOf(2) });
    fake.add("locked", { 10, digestOf(1), true });
    ContentChecks checks(fake,
        { job(1, "same", 10, digestOf(1)), job(2, "longer", 10, digestOf(1)), job(3, "changed", 10, digestOf(1)),
            job(4, "sized", 10), job(5, "digestOnly", std::nullopt, digestOf(1)), job(6, "locked", 10, digestOf(1)) },
        {});
    std::vector<ContentResult> results;
    while (std::optional<ContentResult> result = checks.Next())
        results.push_back(std::move(*result));
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].kind, ContentResult::Kind::Ok);
    EXPECT_EQ(results[0].foundSize, 10u);

    EXPECT_EQ(results[1].kind, ContentResult::Kind::SizeDiffers);
    EXPECT_EQ(results[1].expectedSize, 10u);
    EXPECT_EQ(results[1].foundSize, 12u);
    EXPECT_EQ(results[1].expectedSha256, "");
    // The size was asked with the file, so it was never read.
    ASSERT_EQ(fake.requests("longer").size(), 1u);
    EXPECT_EQ(fake.requests("longer")[0].expectedSize, 10u);

    EXPECT_EQ(results[2].kind, ContentResult::Kind::DigestDiffers);
    EXPECT_EQ(results[2].expectedSha256, DigestLine::Hex(digestOf(1)));
    EXPECT_EQ(results[2].foundSha256, DigestLine::Hex(digestOf(2)));
    EXPECT_EQ(results[2].foundSize, 10u);

    // A size alone is looked up, not read.
    EXPECT_EQ(results[3].kind, ContentResult::Kind::Ok);
    EXPECT_FALSE(fake.requests("sized").at(0).sha256);

    EXPECT_EQ(results[4].kind, ContentResult::Kind::DigestDiffers);
    EXPECT_FALSE(fake.requests("digestOnly").at(0).expectedSize);

    EXPECT_EQ(results[5].kind, ContentResult::Kind::Unreadable);
    EXPECT_EQ(results[5].failure.kind, FailureReason::Kind::Unreadable);
    EXPECT_EQ(results[5].failure.message, "Permission denied");

    EXPECT_EQ(checks.BytesRead(), 30u); // same, changed, digestOnly
    EXPECT_EQ(checks.BytesToRead(), 40u); // the four with size and digest

    // The reasons rows show: sizes as numbers, digests beside them.
    EXPECT_FALSE(ReasonFor(results[0]));
    const FailureReason size = *ReasonFor(results[1]);
    EXPECT_EQ(KindWord(size.kind), "content-differs");
    EXPECT_EQ(size.expected, 10);
    EXPECT_EQ(size.found, 12);
    EXPECT_EQ(size.expectedSha256, "");
    EXPECT_EQ(DescribeReason(size), "size differs: expected 10 bytes, found 12");
    const FailureReason digest = *ReasonFor(results[2]);
    EXPECT_EQ(digest.kind, FailureReason::Kind::ContentDiffers);
    EXPECT_EQ(digest.expected, 10);
    EXPECT_EQ(digest.found, 10);
    EXPECT_EQ(digest.expectedSha256, DigestLine::Hex(digestOf(1)));
    EXPECT_EQ(digest.foundSha256, DigestLine::Hex(digestOf(2)));
    EXPECT_EQ(DescribeReason(digest),
        "content differs: SHA-256 expected " + DigestLine::Hex(digestOf(1)) + ", found "
            + DigestLine::Hex(digestOf(2)));
    EXPECT_EQ(DescribeReason(*ReasonFor(results[5])), "cannot be read (Permission denied)");
}

// What a manifest is written from: every file read whole whatever its job
// expects, each result with the size and digest found, in manifest order.
TEST(ContentChecks, MeasuringReadsEveryFileWholeAndTellsWhatItFound)
{
    FakeDigest fake;
    fake.add("a", { 10, digestOf(1) });
    fake.add("b", { 0, digestOf(2) });
    fake.add("c", { 7, digestOf(3) });
    fake.add("locked", { 1, digestOf(4), true });
    fake.hold("a");
    ContentChecks::Options options;
    options.threads = 2;
    options.measure = true;
    // Expectations the jobs carry are not looked at.
    ContentChecks checks(fake,
        { job(0, "a", std::nullopt), job(1, "b", 5, digestOf(9)), job(2, "locked", std::nullopt),
            job(3, "c", std::nullopt) },
        std::move(options));
    ASSERT_TRUE(fake.waitStarted("b"));
    fake.release("a");
    std::vector<ContentResult> results;
    while (std::optional<ContentResult> result = checks.Next())
        results.push_back(std::move(*result));
    ASSERT_EQ(results.size(), 4u);
    const std::pair<std::uint64_t, std::uint8_t> found[] = { { 10, 1 }, { 0, 2 }, { 0, 0 }, { 7, 3 } };
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].index, i);
        EXPECT_EQ(results[i].kind, i == 2 ? ContentResult::Kind::Unreadable : ContentResult::Kind::Ok);
        if (i != 2) {
            EXPECT_EQ(results[i].foundSize, found[i].first);
            EXPECT_EQ(results[i].measured, digestOf(found[i].second));
        }
    }
    EXPECT_EQ(results[2].failure.message, "Permission denied");
    for (const char *path : { "a", "b", "c" }) {
        ASSERT_EQ(fake.requests(path).size(), 1u) << path;
        EXPECT_TRUE(fake.requests(path)[0].sha256) << path;
        EXPECT_FALSE(fake.requests(path)[0].expectedSize) << path;
    }
    EXPECT_EQ(checks.BytesRead(), 17u);
}

TEST(ContentChecks, HandsBackInManifestOrderAsSoonAsTheNextIsIn)
{
    FakeDigest fake;
    for (const char *path : { "a", "b", "c", "d" })
        fake.add(path, { 1, digestOf(1) });
    fake.hold("a");
    fake.hold("c");
    // Given out of order: the index decides.
    ContentChecks checks(fake,
        { job(30, "d", 1, digestOf(1)), job(20, "c", 1, digestOf(1)), job(10, "b", 1, digestOf(1)),
            job(0, "a", 1, digestOf(1)) },
        { 4, {} });
    EXPECT_EQ(checks.Threads(), 4u);
    ASSERT_TRUE(fake.waitStarted("d"));
    // b and d are in, but a comes first: Next waits for it alone.
    auto first = std::async(std::launch::async, [&] { return checks.Next(); });
    EXPECT_EQ(first.wait_for(100ms), std::future_status::timeout);
    fake.release("a");
    ASSERT_EQ(first.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(first.get()->index, 0u);
    // b is handed back while c is still held.
    EXPECT_EQ(checks.Next()->index, 10u);
    auto third = std::async(std::launch::async, [&] { return checks.Next(); });
    EXPECT_EQ(third.wait_for(100ms), std::future_status::timeout);
    fake.release("c");
    EXPECT_EQ(third.get()->index, 20u);
    EXPECT_EQ(checks.Next()->index, 30u);
    EXPECT_FALSE(checks.Next());
    EXPECT_FALSE(checks.Cancelled());
}

TEST(ContentChecks, StartsTheBigFilesLargestFirstThenGoesInManifestOrder)
{
    FakeDigest fake;
    const std::uint64_t MiB = 1 << 20;
    const std::vector<std::pair<std::string, std::uint64_t>> files
        = { { "small1", 1000 }, { "big200", 200 * MiB }, { "small2", 2 * MiB }, { "big400", 400 * MiB },
              { "sizeOnly", 900 * MiB }, { "small3", 10 }, { "big100", 100 * MiB } };
    std::vector<ContentJob> jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        fake.add(files[i].first, { files[i].second, digestOf(1) });
        jobs.push_back(job(i, files[i].first, files[i].second,
            files[i].first == "sizeOnly" ? std::nullopt : std::optional(digestOf(1))));
    }
    // A digest without a size may be of any file: it starts with the big ones.
    fake.add("unsized", { 5, digestOf(1) });
    jobs.push_back(job(files.size(), "unsized", std::nullopt, digestOf(1)));
    ContentChecks checks(fake, std::move(jobs), { 1, {} });
    EXPECT_EQ(indexesOf(checks).size(), files.size() + 1);
    // On one thread the order of reading is the order of starting.
    EXPECT_EQ(fake.started(),
        (std::vector<std::string> {
            "unsized", "big400", "big200", "big100", "small1", "small2", "sizeOnly", "small3" }));
}

TEST(ContentChecks, ReadsOnEveryThreadWithOneFixedBufferEach)
{
    FakeDigest fake;
    std::vector<ContentJob> jobs;
    for (std::size_t i = 0; i < 200; ++i) {
        const std::string path = "f" + std::to_string(i);
        fake.add(path, { i, digestOf(1) });
        jobs.push_back(job(i, path, i, digestOf(1)));
    }
    for (const char *held : { "f0", "f1", "f2", "f3" })
        fake.hold(held);
    ContentChecks checks(fake, std::move(jobs), { 4, {} });
    // Four files held at once: all four threads are reading.
    for (const char *held : { "f0", "f1", "f2", "f3" })
        ASSERT_TRUE(fake.waitStarted(held));
    EXPECT_EQ(fake.mostAtOnce(), 4);
    for (const char *held : { "f0", "f1", "f2", "f3" })
        fake.release(held);
    const std::vector<std::size_t> indexes = indexesOf(checks);
    ASSERT_EQ(indexes.size(), 200u);
    for (std::size_t i = 0; i < indexes.size(); ++i)
        EXPECT_EQ(indexes[i], i);
    EXPECT_EQ(fake.buffers(), 4u);

    // Never more threads than files to read.
    FakeDigest few;
    few.add("one", { 1, digestOf(1) });
    ContentChecks one(few, { job(0, "one", 1, digestOf(1)), job(1, "nothing asked", std::nullopt) }, { 8, {} });
    EXPECT_EQ(one.Threads(), 1u);
    EXPECT_EQ(indexesOf(one), (std::vector<std::size_t> { 0, 1 }));
}

TEST(ContentChecks, StopsWhenCancelledOrTheRunIsInterrupted)
{
    for (const bool byRequest : { false, true }) {
        SCOPED_TRACE(byRequest ? "interrupt request" : "Cancel");
        FakeDigest fake;
        std::vector<ContentJob> jobs;
        for (std::size_t i = 0; i < 50; ++i) {
            const std::string path = "f" + std::to_string(i);
            fake.add(path, { 1, digestOf(1) });
            fake.hold(path);
            jobs.push_back(job(i, path, 1, digestOf(1)));
        }
        std::atomic<bool> interrupted { false };
        std::optional<ContentChecks> checks;
        checks.emplace(
            fake, std::move(jobs), ContentChecks::Options { 3, [&interrupted] { return interrupted.load(); } });
        ASSERT_TRUE(fake.waitStarted("f0"));
        auto next = std::async(std::launch::async, [&] { return checks->Next(); });
        EXPECT_EQ(next.wait_for(50ms), std::future_status::timeout);
        if (byRequest)
            interrupted = true;
        else
            checks->Cancel();
        // The waiting Next ends, with nothing, and the held readings stop.
        ASSERT_EQ(next.wait_for(10s), std::future_status::ready);
        EXPECT_FALSE(next.get());
        EXPECT_TRUE(checks->Cancelled());
        EXPECT_FALSE(checks->Next());
        checks.reset();
        // No file was taken after the stop: only the three that were reading.
        EXPECT_EQ(fake.started().size(), 3u);
    }
}

// The same over real files and the platform's own service: a file whose
// bytes changed at equal size, one cut short, and the untouched ones.
TEST(ContentChecks, FindsChangedFilesOverThePlatformService)
{
    TempTree tree;
    const auto path = [&](const char *name) { return tree.file(name, name).string(); };
    // SHA-256 of "same": what the manifest was made from.
    const Sha256Digest same = *DigestLine::FromHex("0967115f2813a3541eaef77de9d9d5773f1c0c04314b0bbfe4ff3b3b1c55b5d5");
    const std::string files[] = { path("same"), path("sane"), path("sam") };
    const std::unique_ptr<ContentDigest> service = MakeContentDigest();
    ContentChecks checks(
        *service, { job(0, files[0], 4, same), job(1, files[1], 4, same), job(2, files[2], 4, same) }, {});
    const std::optional<ContentResult> ok = checks.Next();
    const std::optional<ContentResult> changed = checks.Next();
    const std::optional<ContentResult> cut = checks.Next();
    ASSERT_TRUE(ok && changed && cut);
    EXPECT_EQ(ok->kind, ContentResult::Kind::Ok);
    EXPECT_EQ(changed->kind, ContentResult::Kind::DigestDiffers);
    EXPECT_EQ(changed->foundSha256.size(), 64u);
    EXPECT_NE(changed->foundSha256, changed->expectedSha256);
    EXPECT_EQ(cut->kind, ContentResult::Kind::SizeDiffers);
    EXPECT_EQ(cut->foundSize, 3u);
    EXPECT_FALSE(checks.Next());
}

} // namespace
} // namespace tessarin::test
