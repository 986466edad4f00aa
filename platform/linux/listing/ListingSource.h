#pragma once

#include <dirent.h>
#include <string>

namespace tessarin::posix {

// What the listings take from the file system beyond the names themselves.
// Tests stand in for file systems this machine may not have: ones that report
// no entry types, or that find names under another letter case.
class ListingSource {
public:
    virtual ~ListingSource() = default;
    // The entry's type as the listing reports it (a DT_ value).
    virtual unsigned char ReportedType(const dirent &entry) { return entry.d_type; }
    // True when a lookup in the folder finds a name only under its exact bytes,
    // so that a name missing from the folder's listing is missing from the folder.
    // False when unsure: the miss is then asked live.
    virtual bool NamesAreExact(const std::string &nativeFolder);
};

} // namespace tessarin::posix
