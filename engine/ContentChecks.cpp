/*
 * Reads files on a pool of threads and hands the results back in index order. The constructor
 * sorts and plans the jobs, then starts threads that loop in work: take a position, check its file
 * without the lock, record the result under it. Next, on the caller's side, waits until the
 * position m_handed is done. m_mutex guards the queue cursors and the results, and m_stop ends
 * both the threads' loop and the wait.
 */
#include "ContentChecks.h"

#include "QuietThread.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace tessarin {

namespace {

// A file is big when, started last, it would keep one thread busy well past
// the others: an eighth of a thread's share of all bytes, so that the run,
// taking the other files in manifest order, ends at most that much late;
// and never under 4 MiB, which one thread reads in a few milliseconds.
constexpr std::uint64_t kMinBigBytes = std::uint64_t(4) << 20;
constexpr std::uint64_t kShareParts = 8;

// How often Next looks at the cancel request while it waits.
constexpr auto kCancelPoll = std::chrono::milliseconds(20);

// Stays at the largest value instead of wrapping round. b is compared with the room left above a,
// so the test itself cannot overflow.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return b > ~std::uint64_t(0) - a ? ~std::uint64_t(0) : a + b;
}

} // namespace

std::optional<FailureReason> ReasonFor(const ContentResult &result)
{
    FailureReason reason;
    switch (result.kind) {
    case ContentResult::Kind::Ok:
        return std::nullopt;
    case ContentResult::Kind::Unreadable:
        return result.failure;
    case ContentResult::Kind::SizeDiffers:
        reason.expected = static_cast<std::int64_t>(result.expectedSize);
        break;
    case ContentResult::Kind::DigestDiffers:
        // The found size stands as the expected one too, since the sizes agreed or none was
        // expected; the digests tell the difference.
        reason.expected = static_cast<std::int64_t>(result.foundSize);
        reason.expectedSha256 = result.expectedSha256;
        reason.foundSha256 = result.foundSha256;
        break;
    }
    reason.kind = FailureReason::Kind::ContentDiffers;
    reason.found = static_cast<std::int64_t>(result.foundSize);
    return reason;
}

unsigned ContentChecks::DefaultThreads() noexcept
{
    // The standard library returns 0 when the number of cores is not known.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

ContentChecks::ContentChecks(ContentDigest &digest, std::vector<ContentJob> jobs, Options options)
    : m_digest(digest)
    , m_jobs(std::move(jobs))
    , m_cancelRequested(std::move(options.cancelRequested))
    , m_measure(options.measure)
{
    // After this a job's position is its place in the hand-back order; jobs with equal indexes
    // keep the order they were given in.
    std::stable_sort(
        m_jobs.begin(), m_jobs.end(), [](const ContentJob &a, const ContentJob &b) { return a.index < b.index; });
    // Sized in full before a thread starts, so the threads only write to elements and never move
    // the storage.
    m_done.assign(m_jobs.size(), 0);
    m_found.assign(m_jobs.size(), 0);
    if (m_measure)
        m_measured.assign(m_jobs.size(), Sha256Digest {});
    const unsigned threads = options.threads == 0 ? DefaultThreads() : options.threads;
    plan(threads);
    // With 8 threads allowed and 3 files to read, 3 start; with nothing to read none does, and
    // Next finds each position already done.
    const std::size_t count = std::min<std::size_t>(threads, m_big.size() + m_rest.size());
    m_buffers.resize(count);
    for (std::vector<std::byte> &buffer : m_buffers)
        buffer.resize(std::max<std::size_t>(m_digest.BufferBytes(), 1));
    // Reserved so that push_back needs no memory once a thread runs: if it threw, a joinable
    // std::thread would be destroyed, which ends the program.
    m_threads.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i)
            m_threads.push_back(StartQuietThread([this, i] { work(m_buffers[i]); }));
    } catch (...) {
        // The threads started read every file; without any, none would be.
        if (m_threads.empty())
            throw;
    }
}

ContentChecks::~ContentChecks()
{
    // The threads use this object's members, so they must have ended before any member is
    // destroyed.
    Cancel();
    for (std::thread &thread : m_threads)
        thread.join();
}

void ContentChecks::plan(unsigned threads)
{
    for (const ContentJob &job : m_jobs) {
        // Only a file with both a digest and a size counts here: a size alone causes no reading,
        // and a digest alone does not say how much.
        if (job.expected.sha256 && job.expected.size)
            m_bytesToRead = saturatingAdd(m_bytesToRead, *job.expected.size);
    }
    // With 800 MiB over 4 threads a share is 200 MiB and an eighth of it 25 MiB, so files from 25
    // MiB up are big; with 64 MiB in all the result would be 2 MiB and the 4 MiB floor holds. The
    // constructor has replaced a thread count of 0 by now, so the division is sound.
    const std::uint64_t big = std::max(kMinBigBytes, m_bytesToRead / threads / kShareParts);
    for (std::size_t position = 0; position < m_jobs.size(); ++position) {
        const ExpectedContent &expected = m_jobs[position].expected;
        if (expected.empty() && !m_measure) {
            // Done before any thread starts: Next hands it back as Ok with size 0, and it holds up
            // no later result.
            m_done[position] = 1;
            continue;
        }
        // A size alone is only looked up; a digest without a size may be of
        // any file, so it goes with the big ones, as does every file
        // measured: the order is then the manifest's.
        const bool isBig = m_measure || (expected.sha256 && (!expected.size || *expected.size >= big));
        (isBig ? m_big : m_rest).push_back(position);
    }
    // A missing size counts as the largest, so such a file is started before those of known size.
    const auto sizeOf = [this](std::size_t position) {
        const ExpectedContent &expected = m_jobs[position].expected;
        return expected.size ? *expected.size : ~std::uint64_t(0);
    };
    std::stable_sort(
        m_big.begin(), m_big.end(), [&sizeOf](std::size_t a, std::size_t b) { return sizeOf(a) > sizeOf(b); });
}

// Hands out each position once, as both cursors move under the lock. The big files must run out
// before the first of the others is given.
std::size_t ContentChecks::take()
{
    const std::lock_guard lock(m_mutex);
    if (m_stop.load())
        return npos;
    if (m_nextBig < m_big.size())
        return m_big[m_nextBig++];
    if (m_nextRest < m_rest.size())
        return m_rest[m_nextRest++];
    return npos;
}

// Turns the callback's yes into a Cancel, so that one thread's question stops them all. Call it
// without m_mutex, which Cancel locks.
bool ContentChecks::cancelAsked()
{
    if (!m_stop.load() && m_cancelRequested && m_cancelRequested())
        Cancel();
    return m_stop.load();
}

void ContentChecks::work(std::span<std::byte> buffer)
{
    for (;;) {
        if (cancelAsked())
            return;
        const std::size_t position = take();
        if (position == npos)
            return;
        bool stopped = false;
        ContentResult result = check(m_jobs[position], buffer, stopped);
        // A file cut short has no result to record; its position stays undone.
        if (stopped)
            return;
        record(position, std::move(result));
    }
}

ContentResult ContentChecks::check(const ContentJob &job, std::span<std::byte> buffer, bool &stopped)
{
    ContentResult result;
    result.index = job.index;
    // Under measure nothing is expected, so neither comparison below can apply and the result
    // stays Ok unless the reading fails.
    const ExpectedContent expected = m_measure ? ExpectedContent {} : job.expected;
    FileDigest found;
    try {
        found = m_digest.Digest(job.nativePath,
            DigestRequest { expected.size, m_measure || expected.sha256.has_value(), &m_bytesRead }, buffer, m_stop);
    } catch (const std::exception &error) {
        // A throwing service costs this one file: the exception becomes an Unreadable result and
        // the thread goes on to the next.
        found.outcome = FileDigest::Outcome::Failed;
        found.failure = FailureReason { FailureReason::Kind::Unreadable, error.what(), {}, -1, -1 };
    }
    switch (found.outcome) {
    case FileDigest::Outcome::Stopped:
        stopped = true;
        return result;
    case FileDigest::Outcome::Failed:
        result.kind = ContentResult::Kind::Unreadable;
        result.failure = std::move(found.failure);
        return result;
    case FileDigest::Outcome::Sized:
    case FileDigest::Outcome::Digested:
        break;
    }
    result.foundSize = found.size;
    if (m_measure)
        result.measured = found.sha256;
    // The size first: when it differs, the digest was not even made.
    if (expected.size && found.size != *expected.size) {
        result.kind = ContentResult::Kind::SizeDiffers;
        result.expectedSize = *expected.size;
        return result;
    }
    if (expected.sha256 && found.outcome == FileDigest::Outcome::Digested && found.sha256 != *expected.sha256) {
        result.kind = ContentResult::Kind::DigestDiffers;
        result.expectedSha256 = DigestLine::Hex(*expected.sha256);
        result.foundSha256 = DigestLine::Hex(found.sha256);
    }
    return result;
}

void ContentChecks::record(std::size_t position, ContentResult result)
{
    // The path is needed no more: a long run holds only what waits.
    std::string().swap(m_jobs[position].nativePath);
    // Up to here the thread touched only its own job, as take gives a position to one thread; what
    // follows is shared with Next.
    const std::lock_guard lock(m_mutex);
    m_found[position] = result.foundSize;
    if (m_measure)
        m_measured[position] = result.measured;
    if (result.kind != ContentResult::Kind::Ok)
        m_kept.emplace(position, std::move(result));
    m_done[position] = 1;
    // Only the position Next waits for is worth a wake-up. With m_handed at 2, files 3 and 4
    // finish silently, and Next finds them done when it gets there.
    if (position == m_handed)
        m_ready.notify_all();
}

void ContentChecks::Cancel() noexcept
{
    {
        // Set under the lock so that the store cannot fall between Next's test of m_stop and its
        // wait, where the notification would be lost.
        const std::lock_guard lock(m_mutex);
        m_stop.store(true);
    }
    m_ready.notify_all();
}

std::optional<ContentResult> ContentChecks::Next(const std::function<void()> &waiting)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The stop is tested first: after a cancel, results that are already in are not handed
        // back.
        if (m_stop.load() || m_handed >= m_jobs.size())
            return std::nullopt;
        if (m_done[m_handed] != 0)
            break;
        // True only when the full 20 ms passed and a callback was given; a wake-up by record does
        // not call it.
        const bool waited = m_ready.wait_for(lock, kCancelPoll) == std::cv_status::timeout && waiting;
        if ((!m_stop.load() && m_cancelRequested) || waited) {
            // Asked without the lock, which the threads need meanwhile.
            lock.unlock();
            cancelAsked();
            if (waited)
                waiting();
            // The state may have changed while the lock was free, so the loop tests everything
            // again.
            lock.lock();
        }
    }
    const std::size_t position = m_handed++;
    const auto kept = m_kept.find(position);
    if (kept == m_kept.end()) {
        // No entry in m_kept means Ok, and the result is rebuilt from the few values kept per
        // position.
        ContentResult ok;
        ok.index = m_jobs[position].index;
        ok.foundSize = m_found[position];
        if (m_measure)
            ok.measured = m_measured[position];
        return ok;
    }
    ContentResult result = std::move(kept->second);
    m_kept.erase(kept);
    return result;
}

} // namespace tessarin
