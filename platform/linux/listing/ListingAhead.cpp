#include "ListingAhead.h"

#include "PlatformTuning.h"
#include "QuietThread.h"
#include "SpinWait.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <system_error>

namespace tessarin::posix {

namespace {

using PlatformTuning::kDiskScoreMax;
using PlatformTuning::kDiskScoreToGrow;
using PlatformTuning::kDiskWaitNs;
using PlatformTuning::kDiskWaitWeight;
using PlatformTuning::kWaitsBehind;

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

ListingAhead::ListingAhead(unsigned threads, unsigned diskThreads, ListingSource &source, std::size_t maxNames,
    std::chrono::steady_clock::duration patience)
    : m_source(source)
    , m_maxNames(maxNames)
    , m_patience(patience)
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
    if (m_queuedCount.load() <= awake)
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
    const bool behind = listingsWaitForDisk() || m_countsWaited.load(std::memory_order_relaxed) >= kWaitsBehind;
    // One thread at a time asks (the manifest's reader), so the ring's far
    // end and the paths asked are its own.
    const std::size_t asked = m_asked.load(std::memory_order_relaxed);
    const std::size_t taken = m_taken.load(std::memory_order_acquire);
    if (asked - taken >= kMaxWaiting)
        return behind;
    // The entries not yet taken stay in the ring, and only this thread puts
    // any there, so their paths can be read here while the taker reads them.
    for (std::size_t i = taken; i < asked; ++i)
        if (m_ring[i % kMaxWaiting]->path == nativePath)
            return behind;
    auto entry = std::make_shared<Entry>();
    entry->path = nativePath;
    entry->askedAt = now;
    entry->waitsBefore = waits;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return behind;
        m_pending.push_back(entry);
        m_queuedCount.fetch_add(1);
        moreHands();
    }
    m_ring[asked % kMaxWaiting] = std::move(entry);
    m_asked.store(asked + 1, std::memory_order_release);
    return behind;
}

bool ListingAhead::listingsWaitForDisk() const noexcept
{
    return m_diskBound.load(std::memory_order_relaxed);
}

void ListingAhead::noteWait(bool waited)
{
    if (waited)
        m_diskScore = std::min(m_diskScore + kDiskWaitWeight, kDiskScoreMax);
    else if (m_diskScore > 0)
        --m_diskScore;
    m_diskBound.store(m_diskScore >= kDiskScoreToGrow, std::memory_order_relaxed);
}

void ListingAhead::namesTaken(const Entry &entry)
{
    m_namesWaiting.fetch_sub(static_cast<std::int64_t>(entry.names));
    // Seen either here or by the held worker, which looks at the names once
    // it has told it waits; the lock keeps the wake from falling between.
    if (m_workersHeld.load() > 0 && m_namesWaiting.load() < static_cast<std::int64_t>(m_maxNames)) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_room.notify_all();
    }
}

void ListingAhead::pass(Entry &entry)
{
    if (drop(entry))
        return;
    State running = State::Running;
    if (entry.state.compare_exchange_strong(running, State::Passed))
        return;
    namesTaken(entry);
    // Finished and passed over: its names go now, not when its place in the
    // ring is next taken, which may be hundreds of folders on.
    entry.read.reset();
}

bool ListingAhead::drop(Entry &entry)
{
    State queued = State::Queued;
    if (!entry.state.compare_exchange_strong(queued, State::Dropped))
        return false;
    m_queuedCount.fetch_sub(1);
    return true;
}

std::optional<ListingAhead::Done> ListingAhead::Take(const std::string &nativePath)
{
    const std::size_t taken = m_taken.load(std::memory_order_relaxed);
    const std::size_t asked = m_asked.load(std::memory_order_acquire);
    std::size_t found = taken;
    while (found < asked && m_ring[found % kMaxWaiting]->path != nativePath)
        ++found;
    if (found == asked)
        return std::nullopt;
    // A running one is left to its thread; the ring's hold on each goes
    // when the asker puts another in its place.
    for (std::size_t i = taken; i < found; ++i)
        pass(*m_ring[i % kMaxWaiting]);
    // Held here too: once taken, the asker may put another in its place.
    const std::shared_ptr<Entry> held = m_ring[found % kMaxWaiting];
    Entry &entry = *held;
    m_taken.store(found + 1, std::memory_order_release);
    // Not begun: listing it here costs no more than waiting for a thread.
    if (drop(entry))
        return std::nullopt;
    const auto finished = [&] { return entry.state.load() == State::Finished; };
    if (!finished()) {
        m_countsWaited.fetch_add(1, std::memory_order_relaxed);
        if (!SpinUntil(finished, m_patience)) {
            if (listingsWaitForDisk()) {
                // Its worker waits for the disk, as listing the folder here
                // would, and is that much further on: this waits for it.
                std::unique_lock<std::mutex> lock(m_takeMutex);
                // Told before the state is looked at again, so a listing
                // finished in between is seen either here or by its worker.
                m_takerWaits.store(true);
                m_done.wait(lock, finished);
                m_takerWaits.store(false);
            } else {
                // Its thread has been held up on a busy machine, and listing
                // the folder here costs no more than waiting on. Left to its
                // worker, unless it finished just now.
                State running = State::Running;
                if (entry.state.compare_exchange_strong(running, State::Passed))
                    return std::nullopt;
            }
        }
    }
    namesTaken(entry);
    if (!entry.read)
        return std::nullopt;
    return Done { std::move(*entry.read), entry.statCalls, entry.askedAt, entry.waitsBefore };
}

void ListingAhead::Clear()
{
    // Between runs: no one asks meanwhile.
    const std::size_t asked = m_asked.load(std::memory_order_acquire);
    for (std::size_t i = m_taken.load(std::memory_order_relaxed); i < asked; ++i) {
        pass(*m_ring[i % kMaxWaiting]);
        m_ring[i % kMaxWaiting].reset();
    }
    m_taken.store(asked, std::memory_order_release);
    // The next run's tree may be warm where this one's was cold.
    m_countsWaited.store(0, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_diskScore = 0;
    m_diskBound.store(false, std::memory_order_relaxed);
}

void ListingAhead::work()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Dropped ones are passed over: the manifest has passed them.
        while (!m_pending.empty() && m_pending.front()->state.load() != State::Queued)
            m_pending.pop_front();
        if (!m_stopping && m_pending.empty()) {
            ++m_sleeping;
            m_queued.wait(lock, [&] { return m_stopping || !m_pending.empty(); });
            --m_sleeping;
            continue;
        }
        if (m_stopping)
            return;
        if (m_namesWaiting.load() >= static_cast<std::int64_t>(m_maxNames)) {
            // As many names wait to be taken as the cache may hold at all:
            // a folder not begun is listed by its count instead. Told before
            // the names are looked at again, as the taker looks at this.
            m_workersHeld.fetch_add(1);
            m_room.wait(
                lock, [&] { return m_stopping || m_namesWaiting.load() < static_cast<std::int64_t>(m_maxNames); });
            m_workersHeld.fetch_sub(1);
            continue;
        }
        const std::shared_ptr<Entry> entry = std::move(m_pending.front());
        m_pending.pop_front();
        State queued = State::Queued;
        if (!entry->state.compare_exchange_strong(queued, State::Running))
            continue;
        m_queuedCount.fetch_sub(1);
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
        entry->names = read && read->listing ? read->listing->Size() : 0;
        entry->read = std::move(read);
        entry->statCalls = statCalls;
        // Counted before it can be taken, so a take never subtracts first.
        m_namesWaiting.fetch_add(static_cast<std::int64_t>(entry->names));
        State running = State::Running;
        if (!entry->state.compare_exchange_strong(running, State::Finished)) {
            // Passed meanwhile: no one takes it, so its names go at once.
            m_namesWaiting.fetch_sub(static_cast<std::int64_t>(entry->names));
            entry->read.reset();
        }
        if (m_takerWaits.load()) {
            {
                const std::lock_guard<std::mutex> takeLock(m_takeMutex);
            }
            m_done.notify_all();
        }
        lock.lock();
        noteWait(offCore > kDiskWaitNs);
    }
}

} // namespace tessarin::posix
