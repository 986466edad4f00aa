#include "posix/ListingAhead.h"

#include "QuietThread.h"
#include "SpinWait.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace tessarin {

ListingAhead::ListingAhead(
    unsigned threads, ListingSource &source, std::size_t maxNames, std::chrono::steady_clock::duration patience)
    : m_source(source)
    , m_maxNames(maxNames)
    , m_patience(patience)
    , m_maxThreads(threads)
{
    m_threads.reserve(threads);
}

ListingAhead::~ListingAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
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
    if (m_cannotStart || m_threads.size() >= m_maxThreads)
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

void ListingAhead::Ask(const std::string &nativePath, std::int64_t now, std::uint64_t waits)
{
    // One thread at a time asks (the manifest's reader), so the ring's far
    // end and the paths asked are its own.
    const std::size_t asked = m_asked.load(std::memory_order_relaxed);
    const std::size_t taken = m_taken.load(std::memory_order_acquire);
    while (!m_askedPaths.empty() && m_askedPaths.front().first < taken)
        m_askedPaths.pop_front();
    if (asked - taken >= kMaxWaiting)
        return;
    if (std::any_of(m_askedPaths.begin(), m_askedPaths.end(), [&](const auto &p) { return p.second == nativePath; }))
        return;
    auto entry = std::make_shared<Entry>();
    entry->path = nativePath;
    entry->askedAt = now;
    entry->waitsBefore = waits;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return;
        m_pending.push_back(entry);
        m_queuedCount.fetch_add(1);
        moreHands();
    }
    m_askedPaths.emplace_back(asked, nativePath);
    m_ring[asked % kMaxWaiting] = std::move(entry);
    m_asked.store(asked + 1, std::memory_order_release);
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
        drop(*m_ring[i % kMaxWaiting]);
    // Held here too: once taken, the asker may put another in its place.
    const std::shared_ptr<Entry> held = m_ring[found % kMaxWaiting];
    Entry &entry = *held;
    m_taken.store(found + 1, std::memory_order_release);
    // Not begun: listing it here costs no more than waiting for a thread.
    if (drop(entry))
        return std::nullopt;
    // A listing not done within the patience is left to its worker: its
    // thread has been held up (the machine is busy, or the disk), and
    // listing the folder here costs no more than waiting on.
    if (!SpinUntil([&] { return entry.state.load(std::memory_order_acquire) == State::Finished; }, m_patience))
        return std::nullopt;
    if (!entry.read)
        return std::nullopt;
    return Done { std::move(*entry.read), entry.statCalls, entry.askedAt, entry.waitsBefore };
}

void ListingAhead::Clear()
{
    // Between runs: no one asks meanwhile.
    const std::size_t asked = m_asked.load(std::memory_order_acquire);
    for (std::size_t i = m_taken.load(std::memory_order_relaxed); i < asked; ++i) {
        drop(*m_ring[i % kMaxWaiting]);
        m_ring[i % kMaxWaiting].reset();
    }
    m_taken.store(asked, std::memory_order_release);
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
        const std::shared_ptr<Entry> entry = std::move(m_pending.front());
        m_pending.pop_front();
        State queued = State::Queued;
        if (!entry->state.compare_exchange_strong(queued, State::Running))
            continue;
        m_queuedCount.fetch_sub(1);
        lock.unlock();
        std::uint64_t statCalls = 0;
        std::optional<FolderRead> read;
        try {
            read = ReadFolder(entry->path, m_source, true, m_maxNames, statCalls);
        } catch (const std::exception &) {
            // Left to the count, which reads the folder itself and answers
            // the failure where it belongs.
        }
        entry->read = std::move(read);
        entry->statCalls = statCalls;
        entry->state.store(State::Finished, std::memory_order_release);
        lock.lock();
    }
}

} // namespace tessarin
