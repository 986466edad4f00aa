#include "LinesAhead.h"

#include "QuietThread.h"

#include <utility>

namespace tessarin {

namespace {

// Lines handed over at once: one lock a batch, not a line.
constexpr std::size_t kBatchLines = 128;
// A batch is handed over sooner when its lines hold this much.
constexpr std::size_t kBatchBytes = std::size_t { 256 } * 1024;
// Batches at most, in all: the window is at most this many batches ahead
// (2,048 lines, some twenty folders of a hundred files), enough for the
// listing threads to be done before the checks reach the folders of a warm
// tree.
constexpr std::size_t kBatches = 16;
// And once the folders named ahead are listed later than the checks need
// them (8,192 lines, some eighty folders). Cold, a listing waits a
// millisecond or more for the disk and a check takes a quarter of a
// microsecond: folders named this far ahead are listed side by side and done
// before the checks reach them, where at the shallower depth the checks
// caught up with them; deeper still they were no sooner done. Not from the
// start: the lines of the deeper window cost a small run more in memory
// first touched than the listings save.
constexpr std::size_t kDeepBatches = 64;
// And what the waiting batches may hold, so long lines cost no more memory.
constexpr std::size_t kReadyBytes = std::size_t { 2 } * 1024 * 1024;
// A line's buffers longer than this are not kept for the next line.
constexpr std::size_t kKeptCapacity = 4096;

void release(std::string &text)
{
    if (text.capacity() > kKeptCapacity)
        std::string().swap(text);
}

} // namespace

LinesAhead::LinesAhead(TextStream &stream, Parse parse, Ask ask)
    : m_stream(stream)
    , m_parse(std::move(parse))
    , m_ask(std::move(ask))
    , m_maxBatches(kBatches)
{
    m_thread = StartQuietThread([this] { read(); });
}

LinesAhead::~LinesAhead()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_all();
    m_thread.join();
}

bool LinesAhead::roomToRead() const
{
    // Plenty of room, so the reading thread, once it waits, is woken once
    // for many batches and not for each one the checks are done with.
    return m_stopping
        || (m_readyBytes <= kReadyBytes / 2 && (m_batches < m_maxBatches || m_free.size() >= m_maxBatches / 2));
}

std::unique_ptr<LinesAhead::Batch> LinesAhead::freeBatch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_deeper)
        m_maxBatches = kDeepBatches;
    if (m_readyBytes >= kReadyBytes || (m_free.empty() && m_batches >= m_maxBatches)) {
        m_readerWaits = true;
        m_room.wait(lock, [&] { return roomToRead(); });
        m_readerWaits = false;
    }
    if (m_stopping)
        return nullptr;
    if (m_free.empty()) {
        ++m_batches;
        lock.unlock();
        auto batch = std::make_unique<Batch>();
        batch->lines.resize(kBatchLines);
        return batch;
    }
    std::unique_ptr<Batch> batch = std::move(m_free.back());
    m_free.pop_back();
    return batch;
}

void LinesAhead::publish(std::unique_ptr<Batch> batch, bool last)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (batch && batch->used > 0) {
            m_readyBytes += batch->bytes;
            m_ready.push_back(std::move(batch));
        }
        m_finished = last;
    }
    m_filled.notify_one();
}

void LinesAhead::read()
{
    std::unique_ptr<Batch> batch;
    try {
        for (;;) {
            if (!batch) {
                batch = freeBatch();
                if (!batch)
                    return;
                batch->used = 0;
                batch->bytes = 0;
            }
            // Only this thread writes the lines: the checks only read them,
            // so a line is not passed back and forth between caches.
            ParsedLine &line = batch->lines[batch->used];
            if (line.folder.capacity() > kKeptCapacity || line.path.capacity() > kKeptCapacity)
                line.pathFolderBytes = 0; // the folder's path is let go below
            release(line.text);
            release(line.folder);
            release(line.countPath);
            release(line.path);
            line.Reset();
            bool more = false;
            try {
                more = m_stream.ReadLine(line.text);
            } catch (...) {
                line.readFailed = true;
                line.error = std::current_exception();
                ++batch->used;
                publish(std::exchange(batch, nullptr), true);
                return;
            }
            if (!more) {
                publish(std::exchange(batch, nullptr), true);
                return;
            }
            m_parse(line);
            ++batch->used;
            batch->bytes += line.Bytes();
            if (line.count && m_ask(line.countPath))
                m_deeper = true;
            if (line.error) {
                publish(std::exchange(batch, nullptr), true);
                return;
            }
            if (batch->used == batch->lines.size() || batch->bytes >= kBatchBytes)
                publish(std::exchange(batch, nullptr), false);
        }
    } catch (...) {
        // Out of memory, most likely: the lines read so far are checked, then this ends the reading.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = std::current_exception();
        if (batch && batch->used > 0) {
            m_readyBytes += batch->bytes;
            m_ready.push_back(std::move(batch));
        }
        m_finished = true;
    }
    m_filled.notify_one();
}

ParsedLine *LinesAhead::Next()
{
    if (m_current && m_next < m_current->used) {
        ParsedLine &line = m_current->lines[m_next++];
        return &line;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_current) {
        m_free.push_back(std::move(m_current));
        if (m_readerWaits && roomToRead())
            m_room.notify_one();
    }
    m_filled.wait(lock, [&] { return !m_ready.empty() || m_finished; });
    if (m_ready.empty()) {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        return nullptr;
    }
    m_current = std::move(m_ready.front());
    m_ready.pop_front();
    m_readyBytes -= m_current->bytes;
    m_next = 0;
    if (m_readerWaits && roomToRead())
        m_room.notify_one();
    lock.unlock();
    return &m_current->lines[m_next++];
}

} // namespace tessarin
