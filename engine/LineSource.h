#pragma once

#include "Tuning.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tessarin {

// The lines of a manifest or a list, in order, each read and made ready for
// its checks, read ahead of them however the source does it.
template <class Line> class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line, waiting for it; nullptr after the last. Valid until the
    // call after the next: the line before stays as it was, so that its
    // check may wait for the line after it without a copy. A line that
    // could not be read, or that ends the reading, carries its failure (see
    // the line's type) and is the last.
    virtual Line *Next() = 0;
};

// Lines read ahead of their checks only while the stream holds them without
// waiting, into a ring whose strings keep their buffers from line to line.
// The slot before the head keeps the line handed out before.
// Reading brings the steps of one kind of line:
//   using Line;
//   bool Read(Line &, bool ahead)  reads the next line into it and makes it
//                                  ready, keeping a failure in it; false at
//                                  the end. ahead: the checks are not there yet.
//   bool Ends(const Line &) const  the line ends the reading: none past it is read ahead
//   bool Ready() const             a line can be read now without waiting for input
//   void AtHead(Line &)            the line goes to its checks next
template <class Reading> class LineRing final : public LineSource<typename Reading::Line> {
public:
    using Line = typename Reading::Line;

    // linesAhead 0 reads each line only when it is asked for.
    LineRing(Reading reading, std::size_t linesAhead)
        : m_reading(std::move(reading))
        , m_ring(linesAhead + 2)
        , m_size(m_ring.size())
    {
    }

    Line *Next() override
    {
        if (m_given) {
            // The line kept until now is done with; a long line's buffer is
            // not kept in the ring.
            Line &done = m_ring[m_head == 0 ? m_size - 1 : m_head - 1];
            if (done.text.capacity() > Tuning::kKeptLineBytes)
                std::string().swap(done.text);
            m_head = following(m_head);
            --m_held;
            m_given = false;
        }
        Line &line = m_ring[m_head];
        if (m_held == 0 && !read(false))
            return nullptr;
        while (m_held + 1 < m_size && m_more && m_reading.Ready()) {
            if (!read(true))
                break;
        }
        m_reading.AtHead(line);
        m_given = true;
        return &line;
    }

private:
    std::size_t following(std::size_t slot) const noexcept { return slot + 1 == m_size ? 0 : slot + 1; }

    // Reads the line after those held; false at the end. None is read ahead
    // past the end, nor past a line that ends the reading.
    bool read(bool ahead)
    {
        Line &next = m_ring[m_tail];
        if (!m_reading.Read(next, ahead)) {
            m_more = false;
            return false;
        }
        if (m_reading.Ends(next))
            m_more = false;
        m_tail = following(m_tail);
        ++m_held;
        return true;
    }

    Reading m_reading;
    std::vector<Line> m_ring;
    std::size_t m_size; // of the ring
    std::size_t m_head = 0;
    std::size_t m_tail = 0; // the slot after the lines held
    std::size_t m_held = 0; // lines read, from m_head on; the slot before m_head is never read into
    bool m_more = true; // lines may be read ahead: neither the end nor a line that ends the reading was met
    bool m_given = false; // the line at m_head was handed out
};

} // namespace tessarin
