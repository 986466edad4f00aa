#pragma once

#include "ContentDigest.h"
#include "DigestLine.h"
#include "FailureReason.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tessarin {

// One file whose content a run checks.
struct ContentJob {
    std::size_t index = 0; // its place in the run: results come back by ascending index
    std::string nativePath; // as the digest service takes it
    ExpectedContent expected;
};

// What the check of one file's content found.
struct ContentResult {
    enum class Kind : std::uint8_t {
        Ok,
        SizeDiffers, // expectedSize, foundSize; nothing was read
        DigestDiffers, // the sizes agree (or none was expected): expectedSha256, foundSha256
        Unreadable, // failure: the system's words, or what stands at the path now
    };
    std::size_t index = 0;
    Kind kind = Kind::Ok;
    std::uint64_t expectedSize = 0; // SizeDiffers
    std::uint64_t foundSize = 0; // the file's size, for every kind but Unreadable
    std::string expectedSha256; // 64 lower-case hexadecimal digits
    std::string foundSha256;
    FailureReason failure {};
    Sha256Digest measured {}; // Ok under Options::measure: the digest of the bytes read
};

// The reason a row shows for the result: nullopt for Ok; content-differs
// with the sizes as expected and found (and, when the digest differs, both
// digests); for Unreadable the failure itself.
std::optional<FailureReason> ReasonFor(const ContentResult &result);

// The content checks of one run, on a pool of threads: each file is read by
// one thread, with one fixed buffer a thread, so memory stays the same
// whatever the files' sizes. Files big enough to end the run late go first,
// largest first; the others follow in manifest order, so that the results,
// handed back in manifest order, come as the reading goes.
class ContentChecks {
public:
    struct Options {
        unsigned threads = 0; // 0: one a core (DefaultThreads())
        // Asked between files on every thread, and while Next waits: must be
        // safe to call from any thread (InterruptRequested is).
        std::function<bool()> cancelRequested;
        // Nothing is expected (the jobs' expected content is not looked
        // at): every file is read whole, and each Ok result carries the size
        // and the digest found, for a manifest to write.
        bool measure = false;
    };

    // Starts the reading at once; each thread's buffer is taken here, so a
    // shortage of memory is thrown here and nowhere later.
    ContentChecks(ContentDigest &digest, std::vector<ContentJob> jobs, Options options);
    // Stops the reading (as Cancel) and waits for the threads.
    ~ContentChecks();
    ContentChecks(const ContentChecks &) = delete;
    ContentChecks &operator=(const ContentChecks &) = delete;

    // The result of the next job by index, waiting until its file is read;
    // nullopt once every result has been handed back, or after a cancel.
    // waiting, when given, is called on this thread every few hundredths of
    // a second while the result is waited for (a progress line's redraw).
    std::optional<ContentResult> Next(const std::function<void()> &waiting = nullptr);
    // From any thread: every reading stops within one buffer's read.
    void Cancel() noexcept;
    bool Cancelled() const noexcept { return m_stop.load(); }

    // The threads reading, at most one a job that needs reading.
    std::size_t Threads() const noexcept { return m_threads.size(); }
    // For a progress line: the bytes read so far, from any thread, and the
    // bytes the jobs' sizes announce to be read (a digest without a size
    // adds its bytes to the first only).
    std::uint64_t BytesRead() const noexcept { return m_bytesRead.load(std::memory_order_relaxed); }
    std::uint64_t BytesToRead() const noexcept { return m_bytesToRead; }
    static unsigned DefaultThreads() noexcept;

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void plan(unsigned threads);
    std::size_t take();
    void work(std::span<std::byte> buffer);
    ContentResult check(const ContentJob &job, std::span<std::byte> buffer, bool &stopped);
    void record(std::size_t position, ContentResult result);
    bool cancelAsked();

    ContentDigest &m_digest;
    std::vector<ContentJob> m_jobs; // by index: a job's position is the order it is handed back in
    std::function<bool()> m_cancelRequested;
    bool m_measure;
    std::atomic<bool> m_stop { false };
    std::atomic<std::uint64_t> m_bytesRead { 0 };
    std::uint64_t m_bytesToRead = 0;

    std::mutex m_mutex;
    std::condition_variable m_ready;
    // The order of reading: first the big files, then the others.
    std::vector<std::size_t> m_big;
    std::vector<std::size_t> m_rest;
    std::size_t m_nextBig = 0;
    std::size_t m_nextRest = 0;
    // Per position, whether its result is in and the size found; the results
    // that are not Ok wait in m_kept, so an OK file costs a few bytes.
    std::vector<std::uint8_t> m_done;
    std::vector<std::uint64_t> m_found;
    std::vector<Sha256Digest> m_measured; // per position, under Options::measure only
    std::unordered_map<std::size_t, ContentResult> m_kept;
    std::size_t m_handed = 0; // the position Next hands back next

    std::vector<std::vector<std::byte>> m_buffers; // one a thread, of the service's size
    std::vector<std::thread> m_threads;
};

} // namespace tessarin
