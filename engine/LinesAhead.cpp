#include "LinesAhead.h"

#include "QuietThread.h"
#include "SpinWait.h"

#include <utility>

namespace tessarin {

namespace {

using Tuning::kBatchBytes;
using Tuning::kBatchLines;
using Tuning::kReadyBytes;

void release(std::string &text)
{
    if (text.capacity() > Tuning::kKeptLineBytes)
        std::string().swap(text);
}

} // namespace

LinesAhead::LinesAhead(TextStream &stream, Parse parse, Ask ask)
    : m_stream(stream)
    , m_parse(std::move(parse))
    , m_ask(std::move(ask))
{
    m_thread = StartQuietThread([this] { read(); });
}

LinesAhead::~LinesAhead()
{
    m_stopping.store(true);
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
    }
    m_room.notify_all();
    m_thread.join();
}

bool LinesAhead::roomToRead() const
{
    // Plenty of room, so the reading thread, once it waits, is woken once
    // for many batches and not for each one the checks are done with.
    return m_stopping.load()
        || (m_readyBytes.load() <= kReadyBytes / 2 && m_published.load() - m_released.load() <= m_depth.load() / 2);
}

bool LinesAhead::batchReady() const
{
    return m_published.load() > m_taken || m_finished.load();
}

LinesAhead::Batch *LinesAhead::freeBatch()
{
    const std::size_t published = m_published.load(std::memory_order_relaxed);
    const std::size_t depth = m_depth.load(std::memory_order_relaxed);
    if (m_readyBytes.load() >= kReadyBytes || published - m_released.load() >= depth) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Told before the room is looked at again, so a batch freed in
        // between is seen either here or by the checks, which then wake it.
        m_readerWaits.store(true);
        m_room.wait(lock, [&] { return roomToRead(); });
        m_readerWaits.store(false);
    }
    if (m_stopping.load())
        return nullptr;
    std::unique_ptr<Batch> &slot = m_ring[published % kDeepBatches];
    if (!slot && depth == kBatches && published >= kBatches)
        slot = std::move(m_ring[(published - kBatches) % kDeepBatches]);
    if (!slot) {
        slot = std::make_unique<Batch>();
        slot->lines.resize(kBatchLines);
    }
    return slot.get();
}

void LinesAhead::publish(Batch *batch, bool last)
{
    if (batch != nullptr && batch->used > 0) {
        m_readyBytes.fetch_add(batch->bytes);
        m_published.fetch_add(1);
    }
    if (last)
        m_finished.store(true);
    if (m_checksWait.load()) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_filled.notify_one();
    }
}

void LinesAhead::read()
{
    Batch *batch = nullptr;
    try {
        for (;;) {
            if (batch == nullptr) {
                batch = freeBatch();
                if (batch == nullptr)
                    return;
                batch->used = 0;
                batch->bytes = 0;
            }
            // Only this thread writes the lines: the checks only read them,
            // so a line is not passed back and forth between caches.
            ParsedLine &line = batch->lines[batch->used];
            if (line.folder.capacity() > Tuning::kKeptLineBytes || line.path.capacity() > Tuning::kKeptLineBytes)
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
                m_depth.store(kDeepBatches);
            if (line.error) {
                publish(std::exchange(batch, nullptr), true);
                return;
            }
            if (batch->used == batch->lines.size() || batch->bytes >= kBatchBytes)
                publish(std::exchange(batch, nullptr), false);
        }
    } catch (...) {
        // Out of memory, most likely: the lines read so far are checked, then this ends the reading.
        m_failure = std::current_exception();
        publish(batch, true);
    }
}

void LinesAhead::wakeReader()
{
    if (m_readerWaits.load() && roomToRead()) {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
        }
        m_room.notify_one();
    }
}

ParsedLine *LinesAhead::Next()
{
    if (m_current != nullptr && m_next < m_current->used) {
        if (m_keptBefore) [[unlikely]] {
            // The last line of the batch before is done with only now.
            m_keptBefore = false;
            m_released.store(m_taken - 1);
            wakeReader();
        }
        return &m_current->lines[m_next++];
    }
    if (m_current != nullptr) {
        // Its last line is kept until the next call: the batches before it are done with.
        m_current = nullptr;
        m_released.store(m_taken - 1);
        m_keptBefore = true;
        wakeReader();
    }
    if (!batchReady() && !SpinUntil([this] { return batchReady(); })) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // As the reader does, told before the batches are looked at again.
        m_checksWait.store(true);
        m_filled.wait(lock, [this] { return batchReady(); });
        m_checksWait.store(false);
    }
    // Once the last is told, the batches published are all there are.
    if (m_published.load(std::memory_order_acquire) == m_taken) {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        return nullptr;
    }
    m_current = m_ring[m_taken % kDeepBatches].get();
    ++m_taken;
    m_readyBytes.fetch_sub(m_current->bytes);
    m_next = 0;
    wakeReader();
    return &m_current->lines[m_next++];
}

} // namespace tessarin
