#pragma once

#include "FolderRead.h"
#include "FolderReader.h"
#include "ListingSource.h"
#include "PlatformTuning.h"
#include "SpinWait.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tessarin::posix {

// Folders listed on worker threads before their counts are asked: the
// manifest's reader names the counted folders it has read ahead, and the
// count takes the finished listing instead of making it. Listing is
// kernel-bound, so folders listed side by side take less time than one
// after another, however the run reads its answers.
class ListingAhead final
    : public ListingsAhead { // NOLINT(clang-analyzer-optin.performance.Padding): each side's counts apart
public:
    // Up to threads workers, started only as the folders asked for outpace
    // those already running: a run with few or no counts costs no thread.
    // Up to diskThreads (when more) once the listings are seen waiting for
    // the disk: a thread waiting there takes no core, and the more listings
    // wait side by side, the sooner a cold tree is read.
    // A take waits up to patience for a listing begun, then reads nothing,
    // unless the listings wait for the disk (see Take).
    ListingAhead(unsigned threads, unsigned diskThreads, ListingSource &source, std::size_t maxNames,
        std::chrono::steady_clock::duration patience = kHandOffSpin);
    ~ListingAhead() override;
    ListingAhead(const ListingAhead &) = delete;
    ListingAhead &operator=(const ListingAhead &) = delete;

    // Queues the folder unless it is queued already, or too many listings
    // are waiting to be taken. True once the listings fall behind: they wait
    // for the disk, or counts have waited for them.
    bool Ask(const std::string &nativePath, std::int64_t now, std::uint64_t waits) override;
    // The listing of the folder if it was asked for and begun, waiting a
    // little for it to finish (as long as it takes while the listings wait
    // for the disk); nothing when it was not, it is still not done, or its
    // read threw (the caller then reads the folder itself). Listings asked
    // for before it and not taken are dropped: the manifest has passed them.
    std::optional<Done> Take(const std::string &nativePath) override;
    // Drops everything, and what was seen of the listings' pace, for the end of a run.
    void Clear() override;

private:
    // Dropped: passed before it was begun. Passed: passed while running, so
    // its names are never counted among those waiting to be taken.
    enum class State : std::uint8_t { Queued, Running, Finished, Dropped, Passed };
    struct Entry {
        std::string path;
        std::atomic<State> state { State::Queued };
        std::int64_t askedAt = 0;
        std::uint64_t waitsBefore = 0;
        std::uint64_t statCalls = 0;
        std::size_t names = 0; // in its listing, once finished
        // Made by the worker; none when its read threw, and nothing to take.
        // None until then, so asking allocates no listing to be replaced.
        std::optional<FolderRead> read;
    };
    static constexpr std::size_t kMaxWaiting = PlatformTuning::kMostFoldersAhead;

    void work();
    // Marks an entry not begun as never to be; false when a worker has it.
    bool drop(Entry &entry);
    // An entry the manifest has passed: dropped, or left to its worker, or
    // its finished listing's names no longer waiting.
    void pass(Entry &entry);
    // A finished listing's names leave those waiting to be taken.
    void namesTaken(const Entry &entry);
    // The worker's side: one more listing seen waiting for the disk, or not.
    void noteWait(bool waited);
    bool listingsWaitForDisk() const noexcept;
    // Under the lock: wakes or starts a worker when the folders not yet begun
    // are more than the workers awake will soon take.
    void moreHands();

    ListingSource &m_source;
    std::size_t m_maxNames;
    std::chrono::steady_clock::duration m_patience;

    // What the workers share with the asker, under the lock.
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_room; // names waiting were taken, or stopping
    std::deque<std::shared_ptr<Entry>> m_pending; // in the order asked, not begun (or dropped since)
    bool m_stopping = false;
    unsigned m_maxThreads;
    unsigned m_maxDiskThreads;
    unsigned m_diskScore = 0; // listings lately seen waiting for the disk, less those that did not
    bool m_cannotStart = false; // the system refused a thread: no more are tried
    unsigned m_sleeping = 0; // workers waiting for a folder
    std::vector<std::thread> m_threads; // started so far, under the lock
    std::atomic<std::size_t> m_queuedCount { 0 }; // entries not begun nor dropped
    std::atomic<bool> m_diskBound { false }; // the disk score has reached the mark
    std::atomic<std::int64_t> m_namesWaiting { 0 }; // in finished listings not yet taken
    std::atomic<unsigned> m_workersHeld { 0 }; // waiting for those names to be taken

    // The entries not yet taken, in the order asked, go round a ring from the
    // asker to the taker with no lock: the taker never waits for the workers'
    // lock, and a finished listing is seen from its entry alone. An entry is
    // let go when the asker puts another in its place, so it is freed on the
    // thread that made it, not into that thread's heap from another.
    std::array<std::shared_ptr<Entry>, kMaxWaiting> m_ring;
    alignas(64) std::atomic<std::size_t> m_asked { 0 }; // entries put in the ring, the asker's
    alignas(64) std::atomic<std::size_t> m_taken { 0 }; // entries taken or dropped, the taker's
    std::atomic<unsigned> m_countsWaited { 0 }; // takes that found their listing still being made, the taker's
    // Only for a take that must sleep till its listing is done.
    std::mutex m_takeMutex;
    std::condition_variable m_done;
    std::atomic<bool> m_takerWaits { false };
};

} // namespace tessarin::posix
