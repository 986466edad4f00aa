#pragma once

#include "FileSystem.h"
#include "LineSource.h"
#include "ParsedLine.h"
#include "Tuning.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessarin {

// A manifest read and parsed on a thread of its own, a bounded window ahead
// of the checks, so the thread that checks and writes rows does only that.
// Only for a stream that never waits for input: a listing must not answer
// across such a wait, and a reader ahead would hide where it fell.
class LinesAhead final
    : public LineSource<ParsedLine> { // NOLINT(clang-analyzer-optin.performance.Padding): each side's counts apart
public:
    // parse fills in a line read into its text, recording in it what ends
    // the reading there; ask is told each counted folder as soon as it is
    // parsed, and answers true once the folders so named are listed later
    // than the checks need them, so the window deepens. Both run on the
    // reading thread.
    using Parse = std::function<void(ParsedLine &)>;
    using Ask = std::function<bool(const std::string &countPath)>;

    LinesAhead(TextStream &stream, Parse parse, Ask ask);
    // Stops the reading thread wherever it is.
    ~LinesAhead() override;
    LinesAhead(const LinesAhead &) = delete;
    LinesAhead &operator=(const LinesAhead &) = delete;

    // The next line in manifest order, waiting for it; nullptr after the last.
    // Valid until the call after the next. The line that ends the reading is the last.
    ParsedLine *Next() override;

private:
    struct Batch {
        std::vector<ParsedLine> lines;
        std::size_t used = 0;
        std::size_t bytes = 0;
    };
    // Batches at most, in all, and once the folders named ahead are listed
    // later than the checks need them (see Tuning.h).
    static constexpr std::size_t kBatches = Tuning::kBatches;
    static constexpr std::size_t kDeepBatches = Tuning::kDeepBatches;

    void read();
    Batch *freeBatch();
    void publish(Batch *batch, bool last);
    bool roomToRead() const;
    bool batchReady() const;
    void wakeReader();

    TextStream &m_stream;
    Parse m_parse;
    Ask m_ask;

    // The batches go round a ring: the reading thread fills them in turn and
    // the checks take them in the same turn, each side moving only its own
    // count, so a batch changes hands with no lock unless a side must sleep.
    // While the window is shallow the reader reuses the batch of the slot it
    // filled kBatches ago, which the checks are done with, so a shallow run
    // makes no more batches than it may hold.
    std::array<std::unique_ptr<Batch>, kDeepBatches> m_ring; // a slot is the reader's until it is published
    alignas(64) std::atomic<std::size_t> m_published { 0 }; // batches handed over so far
    std::atomic<bool> m_finished { false }; // no batch follows those published
    std::exception_ptr m_failure; // the reading thread's own failure, raised after its lines
    alignas(64) std::atomic<std::size_t> m_released { 0 }; // batches the checks are done with
    std::atomic<std::size_t> m_readyBytes { 0 }; // what the batches published and not taken hold
    std::atomic<bool> m_stopping { false };
    std::atomic<std::size_t> m_depth { kBatches }; // batches ahead at most, set by the reader

    // Only for a side that must sleep.
    alignas(64) std::mutex m_mutex;
    std::condition_variable m_filled; // a batch is ready, or the last
    std::condition_variable m_room; // a batch was freed, or stopping
    std::atomic<bool> m_checksWait { false };
    std::atomic<bool> m_readerWaits { false }; // for room, which it is told of only once there is plenty

    std::size_t m_taken = 0; // batches the checks have begun, the checking thread's own
    Batch *m_current = nullptr; // being taken by Next
    std::size_t m_next = 0;
    bool m_keptBefore = false; // the batch before m_current is not yet released: its last line was handed out last
    std::thread m_thread;
};

} // namespace tessarin
