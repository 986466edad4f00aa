#pragma once

#include "FileSystem.h"
#include "ParsedLine.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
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
class LinesAhead {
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
    ~LinesAhead();
    LinesAhead(const LinesAhead &) = delete;
    LinesAhead &operator=(const LinesAhead &) = delete;

    // The next line in manifest order, waiting for it; nullptr after the last.
    // Valid until the next call. The line that ends the reading is the last.
    ParsedLine *Next();

private:
    struct Batch {
        std::vector<ParsedLine> lines;
        std::size_t used = 0;
        std::size_t bytes = 0;
    };

    void read();
    std::unique_ptr<Batch> freeBatch();
    void publish(std::unique_ptr<Batch> batch, bool last);
    bool roomToRead() const;

    TextStream &m_stream;
    Parse m_parse;
    Ask m_ask;

    std::mutex m_mutex;
    std::condition_variable m_filled; // a batch is ready, or the last
    std::condition_variable m_room; // a batch was freed, or stopping
    std::deque<std::unique_ptr<Batch>> m_ready;
    std::vector<std::unique_ptr<Batch>> m_free;
    std::size_t m_batches = 0; // made so far, at most m_maxBatches
    std::size_t m_maxBatches; // the window's depth: deeper once the listings fall behind
    bool m_deeper = false; // the reading thread's own: asked to deepen
    std::size_t m_readyBytes = 0;
    bool m_finished = false; // no batch follows those ready
    bool m_stopping = false;
    bool m_readerWaits = false; // for room, which it is told of only once there is plenty
    std::exception_ptr m_failure; // the reading thread's own failure, raised after its lines

    std::unique_ptr<Batch> m_current; // being taken by Next
    std::size_t m_next = 0;
    std::thread m_thread;
};

} // namespace tessarin
