#pragma once

#include "DirectorySearch.h"
#include "PosixMissReason.h"

namespace tessarin::posix {

// The directory search on POSIX systems: one stat call for a plain name, one
// listing of the parent folder for a pattern.
class PosixDirectorySearch final : public DirectorySearch {
public:
    std::string FindFirstFile(const std::string &path) override;
    FailureReason ExplainMiss(const std::string &path) override;

private:
    CaseTwinOnWay m_twins;
};

} // namespace tessarin::posix
