#pragma once

#include "ContentChecks.h"
#include "ContentDigest.h"
#include "DigestLine.h"
#include "FileSystem.h"
#include "ParsedLine.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tessarin {

// What a run's content checks have read, for a progress line.
struct ContentBytes {
    std::uint64_t read = 0; // so far
    std::uint64_t toRead = 0; // what the digest lines announce, once the pre-scan has ended
};

// Whether a digest line right after this parsed line describes it: a file
// line naming one file (no pattern) that the reading checks. The reader and
// the pre-scan ask the same, so that they pair the same lines.
bool TakesDigestLine(const ParsedLine &line);

// The content checks of one manifest reading. On a manifest that is a
// regular file, a quiet thread reads it once more beside the check, taking
// only its file lines and their digest lines, and hands those files to
// ContentChecks, so that the big ones start first and the others are read on
// every core ahead of their rows. The check asks for each file's result as
// its row comes; a file the pre-scan did not pair (a manifest on a pipe, or
// one changed between the two readings) is read there and then.
class ContentRun {
public:
    // cancelRequested: asked between files on every thread and while a result
    // is waited for; from any thread.
    // waiting, when given, is called on the checking thread every few
    // hundredths of a second while a row waits for its file (a progress
    // line's redraw, when no row comes for a while).
    ContentRun(ContentDigest &digest, std::function<bool()> cancelRequested, unsigned threads = 0,
        std::function<void()> waiting = nullptr);
    // Stops every reading and waits for the threads.
    ~ContentRun();
    ContentRun(const ContentRun &) = delete;
    ContentRun &operator=(const ContentRun &) = delete;

    // Starts the pre-scan of the manifest in stream, parsed as the reader
    // parses it (filePath: the root's prefix; confined as the reading is).
    // A thread that cannot be had leaves every file to Result.
    void PreScan(std::unique_ptr<TextStream> stream, const std::string &filePath, bool confined);

    // The result for the file of the file line lineNumber (1-based), path as
    // the reader builds it; waits for its reading. nullopt once the run is
    // cancelled: the row is not recorded.
    std::optional<ContentResult> Result(
        std::int64_t lineNumber, const std::string &path, const ExpectedContent &expected);

    // For a progress line, on the checking thread: the bytes read so far and
    // those the digest lines announce (0 until the pre-scan has ended).
    ContentBytes Bytes() const noexcept;

private:
    void scan(TextStream &stream, const std::string &filePath, bool confined);
    bool stopAsked() const;
    // Waits for the pre-scan's checks; nullptr without them.
    ContentChecks *scanned();
    std::optional<ContentResult> readHere(
        std::int64_t lineNumber, const std::string &path, const ExpectedContent &expected);

    ContentDigest &m_digest;
    std::function<bool()> m_cancelRequested;
    std::function<void()> m_waiting;
    unsigned m_threads;
    std::atomic<bool> m_stop { false };

    std::mutex m_mutex;
    std::condition_variable m_scanned;
    bool m_scanning = false; // a pre-scan runs: its checks are to come
    std::unique_ptr<ContentChecks> m_checks; // the pre-scan's, once it has ended
    std::atomic<const ContentChecks *> m_published { nullptr };
    std::thread m_thread;

    std::optional<ContentResult> m_ahead; // handed back by m_checks, for a later line
    bool m_exhausted = false; // m_checks has handed back its last
    std::uint64_t m_readHere = 0; // the bytes of the files read by Result itself
};

} // namespace tessarin
