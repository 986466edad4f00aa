#pragma once

#include "ContentDigest.h"

namespace tessarin::win32 {

// File digests over the system's CNG (bcrypt.dll): nothing to ship with the
// program, and the system's own SHA instructions where the cores have them.
class Win32ContentDigest final : public ContentDigest {
public:
    Win32ContentDigest();
    ~Win32ContentDigest() override;
    Win32ContentDigest(const Win32ContentDigest &) = delete;
    Win32ContentDigest &operator=(const Win32ContentDigest &) = delete;

    std::size_t BufferBytes() const noexcept override;
    FileDigest Digest(const std::string &nativePath, const DigestRequest &request, std::span<std::byte> buffer,
        const std::atomic<bool> &stop) override;

private:
    // The provider is opened once, as its documentation asks: opening is
    // slow, and one handle serves every thread's hashes.
    void *m_algorithm = nullptr;
    long m_openStatus = 0;
};

} // namespace tessarin::win32
