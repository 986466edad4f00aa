#pragma once

#include <cstddef>
#include <string>

namespace tessarin {

// What a reader that reads its lines ahead of their checks may tell the
// services about the checks to come. Hints only: they change no answer, and
// a platform that gains nothing by them gives none (the readers are then
// given nullptr). Paths are in the system's form, as the file system's.
class ReadAheadHints {
public:
    virtual ~ReadAheadHints() = default;
    // True when the services can list folders ahead of their counts, so a
    // reader gains by naming the counts it has read ahead.
    virtual bool ListsAhead() const = 0;
    // A folder whose count is likely to be asked soon. Where ListsAhead is
    // true, safe on another thread while checks go on. True once the folders
    // named so are seen to be listed later than they are needed (their
    // listings wait for the disk, or the counts for them): the reader then
    // gains by naming them further ahead.
    virtual bool ListAhead(const std::string &path) = 0;
    // The next file checks include probes in a row into this folder, after
    // those named before, so that they can be answered from one listing of
    // the folder. From the checking thread.
    virtual void ProbesAhead(const std::string &folderPath, std::size_t probes) = 0;
};

} // namespace tessarin
