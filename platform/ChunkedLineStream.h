#pragma once

#include "FileSystem.h"

#include <memory>
#include <string>

namespace tessarin {

// Cuts lines out of a byte source read in fixed-size chunks, so a manifest of
// any length costs the same memory. Lines end at CR LF, LF or CR. Each
// platform's reader supplies the chunks.
class ChunkedLineStream : public TextStream {
public:
    bool ReadLine(std::string &line) final;
    bool LineBuffered() const final;

protected:
    explicit ChunkedLineStream(std::string pathForErrors);

    // Reads up to size bytes into buffer; 0 ends the stream. Throws
    // PlatformError on a read failure.
    virtual std::size_t ReadChunk(char *buffer, std::size_t size) = 0;
    const std::string &pathForErrors() const noexcept { return m_path; }

private:
    // ReadLine's way for a line that is not whole in the buffer, ends with a
    // lone CR, or is too long; apart, so that the usual line keeps a small frame.
    [[gnu::noinline]] bool readAnyLine(std::string &line);
    bool fill();

    std::string m_path;
    // Not cleared first: only the bytes a read put there are looked at, and a
    // short manifest touches no more of it than it fills.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    bool m_eof = false;
    // Offset of the next LF in the buffer, or m_end; found by LineBuffered too.
    mutable std::size_t m_lf = 0;
    mutable bool m_lfKnown = false;
    bool m_skipLf = false; // the last line ended in CR: a LF right after it belongs to it
};

} // namespace tessarin
