#pragma once

#include "ListingSource.h"

#include <cstdint>
#include <string>

namespace tessarin::test {

// A file system that reports no entry types and may fold letter case: every
// entry needs its stat call and every miss is asked live.
class UntypedSource final : public ListingSource {
public:
    unsigned char ReportedType(const dirent &) override { return DT_UNKNOWN; }
    bool NamesAreExact(const std::string &) override { return false; }
};

// Some entries untyped, some folders of unsure names, chosen from the names
// themselves so that the choice does not depend on the order of the probes.
class MixedSource final : public ListingSource {
public:
    explicit MixedSource(std::uint64_t seed)
        : m_seed(seed)
    {
    }
    unsigned char ReportedType(const dirent &entry) override;
    bool NamesAreExact(const std::string &nativeFolder) override;

private:
    bool pick(const std::string &text) const;
    std::uint64_t m_seed;
};

} // namespace tessarin::test
