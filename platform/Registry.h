#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessarin {

// A key handle. The predefined roots have fixed values; 0 stands for no key.
using RegistryKey = std::uint32_t;

inline constexpr RegistryKey kHkeyClassesRoot = 0x80000000;
inline constexpr RegistryKey kHkeyCurrentUser = 0x80000001;
inline constexpr RegistryKey kHkeyLocalMachine = 0x80000002;
inline constexpr RegistryKey kHkeyUsers = 0x80000003;

// Value types.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

// Access rights of an open.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x0004;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kKeyNotify = 0x0010;
inline constexpr std::uint32_t kKeyCreateLink = 0x0020;
inline constexpr std::uint32_t kReadControl = 0x00020000;
inline constexpr std::uint32_t kKeyRead = kReadControl | kKeyQueryValue | kKeyEnumerateSubKeys | kKeyNotify; // 0x20019
// Read control with all six key rights, the changing ones included.
inline constexpr std::uint32_t kKeyReadWrite = kReadControl | 0x3F; // 0x2003F

// Results; anything but kErrorSuccess is a failure.
using RegistryResult = std::int32_t;
inline constexpr RegistryResult kErrorSuccess = 0;
inline constexpr RegistryResult kErrorFileNotFound = 2;
inline constexpr RegistryResult kErrorAccessDenied = 5;
inline constexpr RegistryResult kErrorInvalidHandle = 6;
inline constexpr RegistryResult kErrorMoreData = 234;

// The registry: keys opened under a root, named values read from them. Key
// and value names compare without regard to ASCII case. Texts are bytes in
// the locale's character set (the ANSI code page on Windows).
class Registry {
public:
    virtual ~Registry() = default;
    // Opens subKey under root with the access rights asked for. On success the
    // handle is in key; on failure key is 0.
    virtual RegistryResult OpenKey(RegistryKey root, const std::string &subKey, std::uint32_t access, RegistryKey &key)
        = 0;
    // Copies the value's bytes into buffer and reports its type and the number
    // of bytes stored. A value larger than buffer is kErrorMoreData: size then
    // holds the count needed and buffer is left as it was.
    virtual RegistryResult QueryValue(RegistryKey key, const std::string &valueName, std::uint32_t &type,
        std::span<std::uint8_t> buffer, std::uint32_t &size)
        = 0;
    // Releases a handle from OpenKey; 0 or an unknown handle is kErrorInvalidHandle.
    virtual RegistryResult CloseKey(RegistryKey key) = 0;
};

} // namespace tessarin
