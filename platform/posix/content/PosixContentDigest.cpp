#include "PosixContentDigest.h"

#include "NativePath.h"
#include "PosixMissReason.h"
#include "ReachedPath.h"
#include "Translate.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin::posix {

namespace {

// Reads of 256 KiB ran at the digest's own speed from a warm cache, and larger
// ones gained nothing cold (docs/performance.md, "Content digests"); with one
// buffer a thread, fifteen threads hold under 4 MB.
constexpr std::size_t kBufferBytes = std::size_t(256) * 1024;

FileDigest failed(FailureReason why)
{
    FileDigest digest;
    digest.outcome = FileDigest::Outcome::Failed;
    digest.failure = std::move(why);
    return digest;
}

FileDigest failedWith(int errorNumber)
{
    // The path was checked a moment ago; what stands in the way of its
    // bytes now is the file's own permission, a lock or the disk.
    switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return failed(ReasonForError(errorNumber));
    default:
        return failed(FailureReason { FailureReason::Kind::Unreadable, std::strerror(errorNumber), {}, -1, -1 });
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) noexcept
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

// libcrypto's functions, loaded at the first digest service rather than with
// the program: loading it binds all of its symbols at once (about a
// millisecond), which a check without digest lines would pay for nothing.
// Only the headers are used at build time; the name is the one the library
// was installed under (TESSARIN_LIBCRYPTO, from the build).
struct Crypto {
    decltype(&EVP_MD_fetch) fetch = nullptr;
    decltype(&EVP_MD_free) freeDigest = nullptr;
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_DigestInit_ex2) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) finish = nullptr;
    std::string failure; // why it could not be loaded; empty once it is
};

template <class Function> bool bind(void *library, Function &function, const char *name)
{
    void *const symbol = ::dlsym(library, name);
    // POSIX has a function's address pass through dlsym's void pointer.
    std::memcpy(&function, &symbol, sizeof function);
    return symbol != nullptr;
}

const Crypto &crypto()
{
    static const Crypto loaded = [] {
        Crypto c;
        // Never closed: the process keeps it, as it kept a linked one.
        void *const library = ::dlopen(TESSARIN_LIBCRYPTO, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char *why = ::dlerror();
            c.failure = FillText(Translate("{1} could not be loaded: {2}; install OpenSSL 3's libcrypto"),
                { TESSARIN_LIBCRYPTO, why != nullptr ? why : "?" });
            return c;
        }
        if (!bind(library, c.fetch, "EVP_MD_fetch") || !bind(library, c.freeDigest, "EVP_MD_free")
            || !bind(library, c.newContext, "EVP_MD_CTX_new") || !bind(library, c.freeContext, "EVP_MD_CTX_free")
            || !bind(library, c.init, "EVP_DigestInit_ex2") || !bind(library, c.update, "EVP_DigestUpdate")
            || !bind(library, c.finish, "EVP_DigestFinal_ex"))
            c.failure = FillText(
                Translate("{1} lacks OpenSSL 3's digest functions; install OpenSSL 3"), { TESSARIN_LIBCRYPTO });
        return c;
    }();
    return loaded;
}

class DigestContext {
public:
    DigestContext()
        : m_context(crypto().newContext())
    {
    }
    ~DigestContext() { crypto().freeContext(m_context); }
    DigestContext(const DigestContext &) = delete;
    DigestContext &operator=(const DigestContext &) = delete;
    EVP_MD_CTX *get() const noexcept { return m_context; }

private:
    EVP_MD_CTX *m_context;
};

FileDigest cryptoFailed()
{
    const std::string &failure = crypto().failure;
    return failed(FailureReason { FailureReason::Kind::Unreadable,
        failure.empty() ? Translate("libcrypto could not make a SHA-256 digest") : failure, {}, -1, -1 });
}

} // namespace

PosixContentDigest::PosixContentDigest()
    : m_sha256(crypto().failure.empty() ? crypto().fetch(nullptr, "SHA256", nullptr) : nullptr)
{
}

PosixContentDigest::~PosixContentDigest()
{
    if (m_sha256 != nullptr)
        crypto().freeDigest(m_sha256);
}

std::size_t PosixContentDigest::BufferBytes() const noexcept
{
    return kBufferBytes;
}

FileDigest PosixContentDigest::Digest(const std::string &nativePath, const DigestRequest &request,
    std::span<std::byte> buffer, const std::atomic<bool> &stop)
{
    if (NamesNothing(nativePath))
        return failed(ReasonForError(ENOENT));
    // Not blocking, so that a FIFO put where the file was opens at once and
    // is refused below, instead of waiting for a writer.
    const Descriptor file(OpenPath(nativePath, O_RDONLY | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return failedWith(errno);
    struct stat st { };
    if (::fstat(file.get(), &st) != 0)
        return failedWith(errno);
    if (!S_ISREG(st.st_mode))
        return failed(FailureReason { FailureReason::Kind::NotAFile, {}, EntryWordOf(nativePath, st.st_mode), -1, -1 });
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failedWith(errno);

    FileDigest digest;
    digest.size = static_cast<std::uint64_t>(st.st_size);
    if (!request.sha256 || (request.expectedSize && *request.expectedSize != digest.size)) {
        digest.outcome = FileDigest::Outcome::Sized;
        return digest;
    }
    if (buffer.empty() || m_sha256 == nullptr)
        return cryptoFailed();
    // Only a hint: twice the read-ahead on Linux, and none of it is needed.
    (void)::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    const DigestContext context;
    const Crypto &functions = crypto();
    if (context.get() == nullptr || functions.init(context.get(), m_sha256, nullptr) != 1)
        return cryptoFailed();
    std::uint64_t total = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) {
            digest.outcome = FileDigest::Outcome::Stopped;
            return digest;
        }
        const ssize_t n = ::read(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failedWith(errno);
        }
        if (n == 0)
            break;
        if (functions.update(context.get(), buffer.data(), static_cast<std::size_t>(n)) != 1)
            return cryptoFailed();
        total += static_cast<std::uint64_t>(n);
        if (request.bytesRead != nullptr)
            request.bytesRead->fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    }
    unsigned int length = 0;
    if (functions.finish(context.get(), digest.sha256.data(), &length) != 1 || length != digest.sha256.size())
        return cryptoFailed();
    // What was read is what was digested, should the file have changed since.
    digest.size = total;
    digest.outcome = FileDigest::Outcome::Digested;
    return digest;
}

} // namespace tessarin::posix
