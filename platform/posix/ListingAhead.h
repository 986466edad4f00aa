#pragma once

#include "posix/FolderRead.h"
#include "posix/ListingSource.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessarin {

// Folders listed on worker threads before their counts are asked: the
// manifest's reader names the counted folders it has read ahead, and the
// count takes the finished listing instead of making it. Listing is
// kernel-bound, so folders listed side by side take less time than one
// after another, however the run reads its answers.
class ListingAhead {
public:
    // A listing made ahead, with when and after how many input waits it was
    // asked for (its work began no earlier, so its age is never understated).
    struct Done {
        FolderRead read;
        std::uint64_t statCalls = 0;
        std::int64_t askedAt = 0;
        std::uint64_t waitsBefore = 0;
    };

    // Up to threads workers, started only as the folders asked for outpace
    // those already running: a run with few or no counts costs no thread.
    // Up to diskThreads (when more) once the listings are seen waiting for
    // the disk: a thread waiting there takes no core, and the more listings
    // wait side by side, the sooner a cold tree is read.
    ListingAhead(unsigned threads, unsigned diskThreads, ListingSource &source, std::size_t maxNames);
    ~ListingAhead();
    ListingAhead(const ListingAhead &) = delete;
    ListingAhead &operator=(const ListingAhead &) = delete;

    // Queues the folder unless it is queued already, or too many listings
    // are waiting to be taken. True once the listings fall behind: they wait
    // for the disk, or counts have waited for them.
    bool Ask(const std::string &nativePath, std::int64_t now, std::uint64_t waits);
    // The listing of the folder if it was asked for and begun, waiting for it
    // to finish; nothing when it was not, or its read threw (the caller then
    // reads the folder itself). Listings asked for before it and not taken
    // are dropped: the manifest has passed them.
    std::optional<Done> Take(const std::string &nativePath);
    // Drops everything, and what was seen of the listings' pace, for the end of a run.
    void Clear();

private:
    enum class State : std::uint8_t { Queued, Running, Finished };
    struct Entry {
        std::string path;
        State state = State::Queued;
        bool failed = false; // the read threw: nothing to take
        bool dropped = false; // passed by the manifest while running: no one takes it
        Done done;
    };

    void work();
    void dropFront();
    // Under the lock: a finished listing's names leave those waiting.
    void taken(const Entry &entry);
    // Under the lock: one more listing seen waiting for the disk, or not.
    void noteWait(bool waited);
    // Under the lock: wakes or starts a worker when the folders not yet begun
    // are more than the workers awake will soon take.
    void moreHands();

    ListingSource &m_source;
    std::size_t m_maxNames;
    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_finished;
    std::condition_variable m_room; // names waiting were taken, or stopping
    std::deque<std::shared_ptr<Entry>> m_entries; // in the order asked, untaken; a running one is shared with its thread
    std::size_t m_queuedCount = 0;
    std::size_t m_namesWaiting = 0; // in finished listings not yet taken
    bool m_workersHeld = false; // a worker waits for those names to be taken
    bool m_stopping = false;
    unsigned m_maxThreads;
    unsigned m_maxDiskThreads;
    unsigned m_diskScore = 0; // listings lately seen waiting for the disk, less those that did not
    unsigned m_countsWaited = 0; // takes that found their listing still being made
    bool m_cannotStart = false; // the system refused a thread: no more are tried
    unsigned m_sleeping = 0; // workers waiting for a folder
    std::vector<std::thread> m_threads; // started so far, under the lock
};

} // namespace tessarin
