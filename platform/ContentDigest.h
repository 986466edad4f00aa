#pragma once

#include "FailureReason.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tessarin {

using Sha256Digest = std::array<std::uint8_t, 32>;

// What the content check asks of one file.
struct DigestRequest {
    // When given and the file's size is another, the answer is that size,
    // nothing read: a size that differs needs no digest.
    std::optional<std::uint64_t> expectedSize;
    // False: the size alone, nothing read.
    bool sha256 = true;
    // When given, grows by the bytes of each read as it is made, for a
    // progress line: from any number of threads at once.
    std::atomic<std::uint64_t> *bytesRead = nullptr;
};

// What reading one file gave.
struct FileDigest {
    enum class Outcome : std::uint8_t {
        Digested, // read whole: size is the bytes read, sha256 their digest
        Sized, // not read (the size differs, or none was asked): size is the system's
        Failed, // failure says why
        Stopped, // the stop flag was raised during the reading
    };
    Outcome outcome = Outcome::Failed;
    std::uint64_t size = 0;
    Sha256Digest sha256 {};
    // Unreadable with the system's words (permission, a file another program
    // holds locked), Missing when it has gone, NotAFile when something else
    // stands at the path now.
    FailureReason failure {};
};

// Reads files whole to tell their size and SHA-256. One object serves every
// thread at once, each with a buffer of its own; files are opened read-only,
// letting others read, write and delete them meanwhile, with a sequential
// hint, and nothing is ever written. Reading updates access times as any
// reader does, unless the mount says otherwise.
class ContentDigest {
public:
    virtual ~ContentDigest() = default;
    // The buffer size it reads best with, in bytes.
    virtual std::size_t BufferBytes() const noexcept = 0;
    // nativePath as the system writes paths; stop is asked between reads.
    virtual FileDigest Digest(const std::string &nativePath, const DigestRequest &request, std::span<std::byte> buffer,
        const std::atomic<bool> &stop)
        = 0;
};

} // namespace tessarin
