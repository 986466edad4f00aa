#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tessarin {

// A file written whole or not at all. The bytes go to a temporary file beside
// the target; Commit flushes it to the disk and renames it over the target in
// one step. Destroyed without a Commit, or after a failure, it removes the
// temporary file, so the target is as it was: absent or its former whole self.
class WholeFile {
public:
    virtual ~WholeFile() = default;
    // Writes every byte; false on failure, and ErrorText() says why.
    virtual bool Write(std::string_view bytes) = 0;
    // Puts the file in place; false on failure, with the temporary file gone.
    virtual bool Commit() = 0;
    // The reason for the last failure, in words.
    virtual std::string ErrorText() const = 0;
};

// Opens the temporary file for the target path ("\" is a separator as in
// every path); nullptr, with the reason in error, when it cannot be made.
std::unique_ptr<WholeFile> CreateWholeFile(const std::string &path, std::string &error);

} // namespace tessarin
