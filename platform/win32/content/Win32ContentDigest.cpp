#include "Win32ContentDigest.h"

#include "NativePath.h"
#include "Translate.h"
#include "WidePath.h"
#include "Win32Error.h"
#include "Win32MissReason.h"
#include "WindowsApi.h"

#include <bcrypt.h>
#include <cerrno>

namespace tessarin::win32 {

namespace {

// As on POSIX: 256 KiB reads keep the digest busy and fifteen buffers small.
constexpr std::size_t kBufferBytes = std::size_t(256) * 1024;
// ReadFile takes a DWORD count.
constexpr std::size_t kMaxRead = std::size_t(1) << 30;

FileDigest failed(FailureReason why)
{
    FileDigest digest;
    digest.outcome = FileDigest::Outcome::Failed;
    digest.failure = std::move(why);
    return digest;
}

FileDigest failedWith(DWORD error)
{
    // An absence or a name too long reads as for any probe; anything else
    // (ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION: a file another program
    // holds open without sharing it, ERROR_LOCK_VIOLATION) keeps the
    // system's words.
    if (win32::IsAbsence(error))
        return failed(win32::ReasonForSystemError(error));
    return failed(FailureReason { FailureReason::Kind::Unreadable, win32::SystemMessage(error), {}, -1, -1 });
}

FileDigest cngFailed(NTSTATUS status)
{
    return failed(FailureReason { FailureReason::Kind::Unreadable,
        FillText(Translate("the system's SHA-256 in bcrypt.dll failed with status {1}"),
            { std::to_string(static_cast<unsigned long>(status)) }),
        {}, -1, -1 });
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) noexcept
        : m_handle(handle)
    {
    }
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE get() const noexcept { return m_handle; }

private:
    HANDLE m_handle;
};

class HashHandle {
public:
    HashHandle() = default;
    ~HashHandle()
    {
        if (m_hash != nullptr)
            BCryptDestroyHash(m_hash);
    }
    HashHandle(const HashHandle &) = delete;
    HashHandle &operator=(const HashHandle &) = delete;
    BCRYPT_HASH_HANDLE *out() noexcept { return &m_hash; }
    BCRYPT_HASH_HANDLE get() const noexcept { return m_hash; }

private:
    BCRYPT_HASH_HANDLE m_hash = nullptr;
};

bool succeeded(NTSTATUS status)
{
    return status >= 0;
}

} // namespace

Win32ContentDigest::Win32ContentDigest()
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    m_openStatus = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    if (succeeded(m_openStatus))
        m_algorithm = algorithm;
}

Win32ContentDigest::~Win32ContentDigest()
{
    if (m_algorithm != nullptr)
        BCryptCloseAlgorithmProvider(static_cast<BCRYPT_ALG_HANDLE>(m_algorithm), 0);
}

std::size_t Win32ContentDigest::BufferBytes() const noexcept
{
    return kBufferBytes;
}

FileDigest Win32ContentDigest::Digest(const std::string &nativePath, const DigestRequest &request,
    std::span<std::byte> buffer, const std::atomic<bool> &stop)
{
    if (NamesNothing(nativePath) || nativePath.empty())
        return failedWith(ERROR_FILE_NOT_FOUND);
    const std::wstring wide = win32::ToWidePath(nativePath);
    // Sharing read, write and delete: the check never stands in the way of a
    // program that works on the file meanwhile.
    const FileHandle file(
        CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file: say what is there, not "access denied".
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return failed(FailureReason { FailureReason::Kind::NotAFile, {}, "folder", -1, -1 });
        return failedWith(error);
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return failed(FailureReason { FailureReason::Kind::NotAFile, {}, "device", -1, -1 });
    LARGE_INTEGER size {};
    if (!GetFileSizeEx(file.get(), &size))
        return failedWith(GetLastError());

    FileDigest digest;
    digest.size = static_cast<std::uint64_t>(size.QuadPart);
    if (!request.sha256 || (request.expectedSize && *request.expectedSize != digest.size)) {
        digest.outcome = FileDigest::Outcome::Sized;
        return digest;
    }
    if (m_algorithm == nullptr)
        return cngFailed(static_cast<NTSTATUS>(m_openStatus));
    if (buffer.empty())
        return cngFailed(0);

    HashHandle hash;
    NTSTATUS status
        = BCryptCreateHash(static_cast<BCRYPT_ALG_HANDLE>(m_algorithm), hash.out(), nullptr, 0, nullptr, 0, 0);
    if (!succeeded(status))
        return cngFailed(status);
    const DWORD chunk = static_cast<DWORD>(buffer.size() < kMaxRead ? buffer.size() : kMaxRead);
    std::uint64_t total = 0;
    for (;;) {
        if (stop.load(std::memory_order_relaxed)) {
            digest.outcome = FileDigest::Outcome::Stopped;
            return digest;
        }
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data(), chunk, &read, nullptr))
            return failedWith(GetLastError());
        if (read == 0)
            break;
        status = BCryptHashData(hash.get(), reinterpret_cast<PUCHAR>(buffer.data()), read, 0);
        if (!succeeded(status))
            return cngFailed(status);
        total += read;
        if (request.bytesRead != nullptr)
            request.bytesRead->fetch_add(read, std::memory_order_relaxed);
    }
    status = BCryptFinishHash(hash.get(), digest.sha256.data(), static_cast<ULONG>(digest.sha256.size()), 0);
    if (!succeeded(status))
        return cngFailed(status);
    // What was read is what was digested, should the file have changed since.
    digest.size = total;
    digest.outcome = FileDigest::Outcome::Digested;
    return digest;
}

} // namespace tessarin::win32
