#include "Win32FolderReader.h"

#include "FindStream.h"
#include "ListingPolicy.h"
#include "WidePath.h"

#include <cstring>

namespace tessarin {

// Only the counts' listings answer probes: they are read anyway. Listing a
// folder for its probes alone pays only where the probes outnumber about a
// thirtieth of its entries (under Wine a search of one name costs 0.2 to 0.3
// ms, a listing 6.5 us per entry), and nothing tells a folder's size before
// it is listed: two probes into a folder of 20,000 files would cost 170 ms
// instead of 1.
ListingPolicy ListingPolicy::Measured()
{
    return { kNeverForProbes, 0, std::size_t { 1 } << 18, 4096 };
}

ListingPolicy ListingPolicy::Eager()
{
    return { 0, 0, std::size_t { 1 } << 22, 1u << 16 };
}

} // namespace tessarin

namespace tessarin::win32 {

std::string CacheText(std::wstring_view wide)
{
    std::string text(wide.size() * sizeof(wchar_t), '\0');
    std::memcpy(text.data(), wide.data(), text.size());
    return text;
}

std::wstring WideOfCacheText(std::string_view text)
{
    std::wstring wide(text.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), text.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

std::string Win32FolderReader::KeyOf(std::string_view folder) const
{
    std::wstring key;
    const std::wstring written = WideOfCacheText(folder);
    key.reserve(written.size());
    for (const wchar_t w : written) {
        const wchar_t c = w == L'/' ? L'\\' : w;
        if (c == L'\\' && !key.empty() && key.back() == L'\\' && key.size() > 1)
            continue;
        key += c;
    }
    const bool afterDrive = key.size() >= 2 && key[key.size() - 2] == L':';
    if (key.size() > 1 && key.back() == L'\\' && !afterDrive && key != L"\\\\")
        key.pop_back();
    return CacheText(key);
}

FolderRead Win32FolderReader::ReadForProbes(const std::string &folder, std::size_t maxNames, std::uint64_t &)
{
    // A folder that cannot be listed leaves its probes to the live search,
    // which meets the same answer, or error, in its own way.
    return Read(WideOfCacheText(folder), maxNames);
}

FolderRead Win32FolderReader::Read(const std::wstring &folder, std::size_t maxNames)
{
    FolderRead read;
    // The listing's own search needs no lookup to prove the folder searchable.
    read.reached = true;
    const std::uint32_t error = ReadFolderEntries(folder, [&read, maxNames](const WIN32_FIND_DATAW &entry) {
        const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder)
            ++read.counts.folders;
        else
            ++read.counts.files;
        if (read.tooLarge)
            return;
        if (read.listing->Size() >= maxNames) {
            read.tooLarge = true;
            read.listing.reset();
            return;
        }
        const ListedType type = isFolder ? ListedType::Folder
            : IsNormalFile(entry)        ? ListedType::RegularFile
                                         : ListedType::Other;
        read.listing->Add(CacheText(entry.cFileName), type);
    });
    if (error != 0) {
        read.error = static_cast<int>(error);
        read.listing.reset();
        read.counts = {};
        return read;
    }
    if (read.listing)
        read.listing->Seal();
    return read;
}

std::int64_t TickClock::NowMilliseconds()
{
    return static_cast<std::int64_t>(::GetTickCount64());
}

} // namespace tessarin::win32
