#pragma once

#include "LocaleEncoding.h"

#include <cstdint>
#include <exception>
#include <string>

namespace tessarin {

// One manifest line as the reader understood it, ready to be checked: what it
// asks is all here, so a line may be parsed well before its checks are made
// (on another thread too) and the checks still come in manifest order.
// Reused from line to line, so its strings keep their buffers.
struct ParsedLine {
    std::string text; // the line as read, without its line end
    bool blank = false;
    bool used = false; // it made a check or moved the reader in or out of a folder
    bool count = false; // a folder line with a count: countPath, expected
    bool close = false; // a folder-close line, leaving folder
    bool file = false; // a file line: path, nameLength
    bool outsideFile = false; // the refused line was a file line, not a folder line
    bool outside = false; // a confined reading refuses the line, naming path: it reaches outside the root
    bool countUnread = false; // a folder line holding a count= that is not read as its count
    bool tooDeep = false; // a folder line past the bound of nesting: it and the lines inside are passed over
    bool utf8Bom = false; // the first line, its UTF-8 byte-order mark taken off: the manifest is read as UTF-8
    LineBytes bytes = LineBytes::Locale; // of a line that takes the general way; the usual one is ASCII
    std::int16_t expected = 0;
    std::string folder; // the reader's folder: entered by the count or the file's, or the one being left
    std::string countPath;
    std::string path;
    std::size_t nameLength = 0; // the file's name ends path
    // While not 0, path begins with this many bytes naming folder: the next
    // file in the same folder writes only its name. Kept over Reset.
    std::size_t pathFolderBytes = 0;
    // What ended the reading at this line, raised once the checks the line
    // asked before it are made; or, with readFailed, the line could not be
    // read at all (text then holds what was read of it).
    std::exception_ptr error;
    bool readFailed = false;

    void Reset()
    {
        blank = used = count = close = file = outside = outsideFile = countUnread = tooDeep = utf8Bom = readFailed
            = false;
        bytes = LineBytes::Locale;
        error = nullptr;
    }
    std::string_view name() const { return std::string_view(path).substr(path.size() - nameLength); }
    // The bytes it holds, to bound how many lines wait.
    std::size_t Bytes() const { return text.size() + folder.size() + countPath.size() + path.size(); }
};

} // namespace tessarin
