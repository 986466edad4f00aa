#pragma once

#include "ContentDigest.h"

#include <openssl/types.h>

namespace tessarin::posix {

// File digests over OpenSSL's libcrypto, which uses the cores' SHA
// instructions where they have them; the library is loaded when the first
// service is made.
class PosixContentDigest final : public ContentDigest {
public:
    PosixContentDigest();
    ~PosixContentDigest() override;
    PosixContentDigest(const PosixContentDigest &) = delete;
    PosixContentDigest &operator=(const PosixContentDigest &) = delete;

    std::size_t BufferBytes() const noexcept override;
    FileDigest Digest(const std::string &nativePath, const DigestRequest &request, std::span<std::byte> buffer,
        const std::atomic<bool> &stop) override;

private:
    EVP_MD *m_sha256; // fetched once: a fetch per file costs a lock and a lookup
};

} // namespace tessarin::posix
