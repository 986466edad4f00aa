/*
 * Reads the manifest ahead on a thread of its own, turns its digest lines into jobs and starts a
 * ContentChecks on them, so that files are being read before the check asks for them. scan hands
 * the pool over under m_mutex, and scanned waits for that. Result then matches a line number with
 * the pool's results, which come in ascending order, and falls back on readHere for a line the
 * pool has no result for.
 */
#include "ContentRun.h"

#include "ManifestLineSource.h"
#include "NativePath.h"
#include "QuietThread.h"
#include "WildcardPattern.h"

#include <chrono>
#include <exception>
#include <vector>

namespace tessarin {

namespace {

// How often a wait for the pre-scan looks at the cancel request.
constexpr auto kCancelPoll = std::chrono::milliseconds(20);
// Lines the pre-scan reads between two looks at the stop.
constexpr std::int64_t kLinesBetweenStops = 4096;

} // namespace

// A name with wildcards can match several files, which one digest cannot describe.
bool TakesDigestLine(const ParsedLine &line)
{
    return line.file && !line.outside && !line.error && !HasWildcards(line.name());
}

ContentRun::ContentRun(
    ContentDigest &digest, std::function<bool()> cancelRequested, unsigned threads, std::function<void()> waiting)
    : m_digest(digest)
    , m_cancelRequested(std::move(cancelRequested))
    , m_waiting(std::move(waiting))
    , m_threads(threads)
{
}

ContentRun::~ContentRun()
{
    // The scan thread works on this object's members, so it is told to stop and joined before any
    // of them goes.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    // m_checks, last, cancels its reading and waits for its threads.
}

bool ContentRun::stopAsked() const
{
    // Asked from the scan thread as well as from the caller's, so the callback must bear calls
    // from either.
    return m_stop.load() || (m_cancelRequested && m_cancelRequested());
}

void ContentRun::PreScan(std::unique_ptr<TextStream> stream, const std::string &filePath, bool confined)
{
    {
        // Set before the thread exists, so that a Result called right after PreScan waits for the
        // scan instead of finding no pool.
        const std::lock_guard lock(m_mutex);
        m_scanning = true;
    }
    try {
        // Shared, as the thread's work must be copyable; the thread alone holds it.
        const std::shared_ptr<TextStream> owned(std::move(stream));
        m_thread = StartQuietThread([this, owned, filePath, confined] { scan(*owned, filePath, confined); });
    } catch (const std::exception &) {
        // Without a thread nobody else would clear the flag and scanned would wait for ever; with
        // it cleared, Result reads each file itself.
        const std::lock_guard lock(m_mutex);
        m_scanning = false;
    }
}

void ContentRun::scan(TextStream &stream, const std::string &filePath, bool confined)
{
    std::vector<ContentJob> jobs;
    try {
        ManifestParse parse(filePath, confined);
        ParsedLine line;
        bool previousTakes = false; // the line before takes a digest line
        std::string previousPath;
        std::int64_t lineNumber = 0;
        for (;;) {
            // Asked before the first line, then after 4096, 8192 and so on.
            if (lineNumber % kLinesBetweenStops == 0 && stopAsked())
                break;
            line.Reset();
            if (!stream.ReadLine(line.text))
                break;
            ++lineNumber;
            if (previousTakes && DigestLine::IsDigestLine(line.text)) {
                DigestLineReading reading = DigestLine::Read(line.text);
                if (!reading.expected.empty())
                    jobs.push_back(ContentJob {
                        static_cast<std::size_t>(lineNumber - 1), ToNativePath(previousPath), reading.expected });
            }
            parse(line);
            // The reading ends at a line that does not fit the format.
            if (line.error)
                break;
            previousTakes = TakesDigestLine(line);
            if (previousTakes)
                previousPath = line.path;
        }
    } catch (const std::exception &) {
        // What was read stands; the check meets the same failure and stops there.
    }
    // Built before the lock is taken, as the constructor takes buffers and starts threads, and
    // scanned needs the mutex meanwhile.
    std::unique_ptr<ContentChecks> checks;
    if (!jobs.empty() && !stopAsked()) {
        try {
            checks = std::make_unique<ContentChecks>(
                m_digest, std::move(jobs), ContentChecks::Options { m_threads, m_cancelRequested });
        } catch (const std::exception &) {
            // No thread or buffer to be had: the check reads each file itself.
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_checks = std::move(checks);
        // The atomic pointer lets Bytes find the pool without taking the lock.
        m_published.store(m_checks.get());
        m_scanning = false;
    }
    m_scanned.notify_all();
}

ContentChecks *ContentRun::scanned()
{
    std::unique_lock lock(m_mutex);
    while (m_scanning) {
        // A timed wait, so that a cancel is noticed and the progress redrawn while a long manifest
        // is still being scanned. The callbacks run without the lock, which scan needs to publish.
        m_scanned.wait_for(lock, kCancelPoll);
        if (m_scanning && (m_cancelRequested || m_waiting)) {
            lock.unlock();
            const bool cancelled = m_cancelRequested && m_cancelRequested();
            if (m_waiting)
                m_waiting();
            lock.lock();
            if (cancelled)
                return nullptr;
        }
    }
    return m_checks.get();
}

std::optional<ContentResult> ContentRun::Result(
    std::int64_t lineNumber, const std::string &path, const ExpectedContent &expected)
{
    const auto index = static_cast<std::size_t>(lineNumber);
    if (ContentChecks *checks = scanned(); checks != nullptr && !m_exhausted) {
        while (!m_ahead || m_ahead->index < index) {
            m_ahead = checks->Next(m_waiting);
            if (!m_ahead) {
                // Next has nothing more to give, at the end or after a cancel, so later calls do
                // not ask it again.
                m_exhausted = true;
                break;
            }
        }
        if (m_ahead && m_ahead->index == index) {
            ContentResult result = std::move(*m_ahead);
            m_ahead.reset();
            return result;
        }
    }
    // After a cancel the empty answer is returned rather than one more file read.
    if (stopAsked())
        return std::nullopt;
    return readHere(lineNumber, path, expected);
}

// A pool of one job and one thread, so that cancel and progress work as they do for the files read
// ahead. The call returns only when that file is done or the run is cancelled.
std::optional<ContentResult> ContentRun::readHere(
    std::int64_t lineNumber, const std::string &path, const ExpectedContent &expected)
{
    std::vector<ContentJob> job;
    job.push_back(ContentJob { static_cast<std::size_t>(lineNumber), ToNativePath(path), expected });
    try {
        ContentChecks one(m_digest, std::move(job), ContentChecks::Options { 1, m_cancelRequested });
        std::optional<ContentResult> result = one.Next(m_waiting);
        // Added before the local pool is destroyed, as its counter goes with it.
        m_readHere += one.BytesRead();
        return result;
    } catch (const std::exception &error) {
        // When no thread or buffer can be had, the error's words become an Unreadable result for
        // this line, so the caller still gets an answer.
        ContentResult failed;
        failed.index = static_cast<std::size_t>(lineNumber);
        failed.kind = ContentResult::Kind::Unreadable;
        failed.failure = FailureReason { FailureReason::Kind::Unreadable, error.what(), {}, -1, -1 };
        return failed;
    }
}

ContentBytes ContentRun::Bytes() const noexcept
{
    const ContentChecks *checks = m_published.load();
    if (checks == nullptr)
        return ContentBytes { m_readHere, 0 };
    // Files read by readHere count in the first number only; the second is what the pool's sizes
    // announced.
    return ContentBytes { m_readHere + checks->BytesRead(), checks->BytesToRead() };
}

} // namespace tessarin
