#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessarin {

// How the bytes handed to a channel are spelled, for a console that takes
// characters rather than bytes: the locale's (or ANSI code page's) character
// set, or UTF-8.
enum class TextEncoding { Locale, Utf8 };

// One of the program's standard output streams: a pipe, a file or a terminal.
// Bytes go out as they are given, except on a console that takes characters,
// which gets them decoded in the channel's encoding.
class OutputChannel {
public:
    virtual ~OutputChannel() = default;

    // Writes every byte; false on failure, and ErrorText() says why.
    virtual bool Write(std::string_view bytes) = 0;
    // True on a terminal (a console) rather than a pipe or a file.
    virtual bool IsTerminal() const noexcept = 0;
    // True on a terminal that acts on escape sequences (colour, erasing a
    // line), so a progress line and red "ERROR" can be shown on it.
    virtual bool TakesEscapes() const noexcept = 0;
    // The terminal's width in columns, or 80 when it does not say.
    virtual int Columns() const = 0;
    // The reason for the last failed write, in words.
    virtual std::string ErrorText() const = 0;
    // How the bytes from now on are spelled; Locale until told otherwise.
    virtual void SetEncoding(TextEncoding encoding) = 0;

    // Where the next byte written goes, on a channel whose bytes can be
    // written over afterwards: a regular file not opened for appending. -1
    // on a pipe, a terminal or any other channel.
    virtual std::int64_t Offset() const { return -1; }
    // Writes bytes over those at offset, written earlier, and leaves where the
    // next write goes as it was. False on failure (ErrorText() says why) and
    // on a channel whose Offset() is -1.
    virtual bool WriteAt(std::int64_t offset, std::string_view bytes)
    {
        (void)offset;
        (void)bytes;
        return false;
    }
};

enum class StandardStream { Output, Error };

// The channel of standard output or standard error, as this process got it.
std::unique_ptr<OutputChannel> OpenStandardStream(StandardStream stream);

// True when standard output and standard error reach one file, pipe or
// terminal, so that what goes to each must be written out in order.
bool StandardStreamsShareTarget();

} // namespace tessarin
