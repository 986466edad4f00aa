#include "posix/ListingAhead.h"

#include "QuietThread.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <system_error>

namespace tessarin {

namespace {

// Folders asked for and not yet taken, at most: more than the manifest
// window holds of folders of a hundred files, so each is asked; what their
// listings hold is bounded by their names (see work).
constexpr std::size_t kMaxWaiting = 256;

// A listing that took this much longer than its thread was on a core waited
// for the disk (a warm one of a hundred names takes some 50 us in all).
constexpr std::int64_t kDiskWaitNs = 150'000;
// Listings seen waiting, net of those that did not, before the threads for
// the disk may start: a thread descheduled now and then on a busy machine
// starts none.
constexpr unsigned kDiskScoreToGrow = 8;
constexpr unsigned kDiskScoreMax = 32;
// Counts that waited for their listings before the listings are said to fall
// behind: a few at the start of any run are no reason.
constexpr unsigned kWaitsBehind = 64;

std::int64_t threadCpuNs() noexcept
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t wallNs() noexcept
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

ListingAhead::ListingAhead(unsigned threads, unsigned diskThreads, ListingSource &source, std::size_t maxNames)
    : m_source(source)
    , m_maxNames(maxNames)
    , m_maxThreads(threads)
    , m_maxDiskThreads(std::max(threads, diskThreads))
{
    m_threads.reserve(m_maxDiskThreads);
}

ListingAhead::~ListingAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    m_room.notify_all();
    // No thread is started once stopping is set, so the list stands still.
    for (std::thread &thread : m_threads)
        thread.join();
}

void ListingAhead::moreHands()
{
    // A worker awake takes the next folder as soon as it is done with its
    // own, so a folder waits for a new hand only when there are more of them
    // than of hands. Waking a thread costs the asker several microseconds,
    // about what listing a small folder does: one woken for each folder
    // would cost the reader more than the listing saves.
    const auto awake = static_cast<std::size_t>(m_threads.size() - m_sleeping);
    if (m_queuedCount <= awake)
        return;
    if (m_sleeping > 0) {
        m_queued.notify_one();
        return;
    }
    const unsigned most = m_diskScore >= kDiskScoreToGrow ? m_maxDiskThreads : m_maxThreads;
    if (m_cannotStart || m_threads.size() >= most)
        return;
    try {
        // Started under the lock: it waits for it, then finds the folder.
        m_threads.push_back(StartQuietThread([this] { work(); }));
    } catch (const std::system_error &) {
        // Fewer threads than asked, maybe none: a count whose listing no
        // thread began lists the folder itself.
        m_cannotStart = true;
    }
}

bool ListingAhead::Ask(const std::string &nativePath, std::int64_t now, std::uint64_t waits)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const bool behind = m_diskScore >= kDiskScoreToGrow || m_countsWaited >= kWaitsBehind;
    if (m_entries.size() >= kMaxWaiting || m_stopping)
        return behind;
    if (std::any_of(m_entries.begin(), m_entries.end(), [&](const auto &e) { return e->path == nativePath; }))
        return behind;
    auto entry = std::make_shared<Entry>();
    entry->path = nativePath;
    entry->done.askedAt = now;
    entry->done.waitsBefore = waits;
    m_entries.push_back(entry);
    ++m_queuedCount;
    moreHands();
    return behind;
}

void ListingAhead::noteWait(bool waited)
{
    if (waited)
        m_diskScore = std::min(m_diskScore + 1, kDiskScoreMax);
    else if (m_diskScore > 0)
        --m_diskScore;
}

void ListingAhead::taken(const Entry &entry)
{
    if (entry.state != State::Finished || !entry.done.read.listing)
        return;
    m_namesWaiting -= entry.done.read.listing->Size();
    if (m_workersHeld && m_namesWaiting < m_maxNames) {
        m_workersHeld = false;
        m_room.notify_all();
    }
}

void ListingAhead::dropFront()
{
    Entry &front = *m_entries.front();
    if (front.state == State::Queued)
        --m_queuedCount;
    else if (front.state == State::Running)
        front.dropped = true;
    taken(front);
    // A running one is left to its thread, which alone still holds it.
    m_entries.pop_front();
}

std::optional<ListingAhead::Done> ListingAhead::Take(const std::string &nativePath)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto &e) { return e->path == nativePath; });
    if (found == m_entries.end())
        return std::nullopt;
    while (m_entries.front()->path != nativePath)
        dropFront();
    const std::shared_ptr<Entry> entry = m_entries.front();
    m_entries.pop_front();
    if (entry->state == State::Queued) {
        // Not begun: listing it here costs no more than waiting for a thread.
        --m_queuedCount;
        return std::nullopt;
    }
    if (entry->state != State::Finished)
        ++m_countsWaited;
    m_finished.wait(lock, [&] { return entry->state == State::Finished; });
    taken(*entry);
    if (entry->failed)
        return std::nullopt;
    return std::move(entry->done);
}

void ListingAhead::Clear()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_entries.empty())
        dropFront();
    // The next run's tree may be warm where this one's was cold.
    m_diskScore = 0;
    m_countsWaited = 0;
}

void ListingAhead::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (!m_stopping && m_queuedCount == 0) {
            ++m_sleeping;
            m_queued.wait(lock, [&] { return m_stopping || m_queuedCount > 0; });
            --m_sleeping;
        }
        if (m_stopping)
            return;
        if (m_namesWaiting >= m_maxNames) {
            // As many names wait to be taken as the cache may hold at all:
            // a folder not begun is listed by its count instead.
            m_workersHeld = true;
            m_room.wait(lock, [&] { return m_stopping || m_namesWaiting < m_maxNames; });
            continue;
        }
        const std::shared_ptr<Entry> entry = *std::find_if(
            m_entries.begin(), m_entries.end(), [](const auto &e) { return e->state == State::Queued; });
        entry->state = State::Running;
        --m_queuedCount;
        lock.unlock();
        const std::int64_t wallBefore = wallNs();
        const std::int64_t cpuBefore = threadCpuNs();
        std::uint64_t statCalls = 0;
        std::optional<FolderRead> read;
        try {
            read = ReadFolder(entry->path, m_source, true, m_maxNames, statCalls);
        } catch (const std::exception &) {
            // Left to the count, which reads the folder itself and answers
            // the failure where it belongs.
        }
        const std::int64_t offCore = (wallNs() - wallBefore) - (threadCpuNs() - cpuBefore);
        lock.lock();
        noteWait(offCore > kDiskWaitNs);
        entry->failed = !read;
        if (read)
            entry->done.read = std::move(*read);
        entry->done.statCalls = statCalls;
        entry->state = State::Finished;
        if (read && entry->done.read.listing && !entry->dropped)
            m_namesWaiting += entry->done.read.listing->Size();
        m_finished.notify_all();
    }
}

} // namespace tessarin
