#pragma once

#include "FailureReason.h"
#include "PlatformError.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// No manifest or list line comes near this length (a path is at most a few
// KiB), so reading stops at a longer one rather than hold a line of any length.
inline constexpr std::size_t kMaxLineBytes = std::size_t { 1 } << 20;

class LineTooLongError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A manifest or list opened for reading, line by line.
class TextStream {
public:
    virtual ~TextStream() = default;
    // Reads the next line without its line end (CR LF, LF or a CR alone).
    // Returns false at the end of the stream; throws PlatformError on a read
    // failure and LineTooLongError, with the line's first kMaxLineBytes in
    // line, past that length.
    virtual bool ReadLine(std::string &line) = 0;
    // True when the next line is held already, so ReadLine returns it
    // without reading from the source, waiting or failing.
    virtual bool LineBuffered() const { return false; }
    // True when a read never waits for input to arrive (a regular file, not a
    // pipe), so lines may be read as far ahead of their checks as is wanted.
    virtual bool NeverWaitsForInput() const { return false; }
};

// A folder that exists; counting lists it.
class Folder {
public:
    virtual ~Folder() = default;
    // Entries directly inside that are not folders after following links.
    virtual std::int64_t FilesCount() = 0;
    // Entries directly inside that are folders after following links.
    virtual std::int64_t SubFoldersCount() = 0;
    // The names FilesCount counted, in listing order; asked only after a
    // count failed. Empty when the backend cannot tell.
    virtual std::vector<std::string> FileNames() { return {}; }
};

// The file-system service the checks and readers use. Paths are in the
// system's form ("\" separates components); implementations map them.
// Nothing here ever changes the file system.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Throws PlatformError when no file is at the path or it cannot be opened.
    virtual std::unique_ptr<TextStream> OpenTextStream(const std::string &path) = 0;
    // True when a folder (after following links) is at the path; never throws.
    virtual bool FolderExists(const std::string &path) = 0;
    // Throws PlatformError(NotFound) when no folder is at the path.
    virtual std::unique_ptr<Folder> GetFolder(const std::string &path) = 0;

    // How this system writes paths, for a list of files as find or dir /s /b
    // print them. The path made absolute against the current folder, its "."
    // and ".." parts resolved by their text; the path itself when it cannot be.
    virtual std::string AbsolutePath(const std::string &path) const { return path; }
    // True when the path does not depend on the current folder.
    virtual bool IsAbsolutePath(std::string_view /*path*/) const { return false; }
    // True when paths that differ only in letter case name the same file.
    virtual bool PathsIgnoreCase() const { return false; }

    // The same questions, telling why when the answer is no: why is written
    // only then. Never throw.
    virtual bool FolderExistsOrExplain(const std::string &path, FailureReason &why)
    {
        const bool exists = FolderExists(path);
        if (!exists)
            why = FailureReason {};
        return exists;
    }
    virtual std::unique_ptr<Folder> GetFolderOrExplain(const std::string &path, FailureReason &why)
    {
        try {
            return GetFolder(path);
        } catch (const PlatformError &error) {
            why = ReasonForError(error.errorNumber(), error.words());
        } catch (const std::exception &error) {
            why = FailureReason { FailureReason::Kind::Unreadable, error.what(), {}, -1, -1 };
        }
        return nullptr;
    }
};

} // namespace tessarin
