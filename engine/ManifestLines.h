#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessarin {

// How a manifest spells its lines for the reader, and which names those lines
// can carry so that the reader hands back exactly the name. Lines are in the
// locale's character set, without their line end.
namespace ManifestLines {

inline constexpr std::string_view kFirstLine = "<?xml version='1.0'?>";
inline constexpr std::string_view kFolderClose = "</folerName>";
inline constexpr std::string_view kLineEnd = "\r\n";

// The reader's positions are 16-bit: no line may be longer than this, in characters.
inline constexpr std::int64_t kMaxLineLength = 32767;
// Counts are signed 16-bit.
inline constexpr std::int64_t kMaxCount = 32767;

// "<FolerName name='NAME' count='COUNT'>".
std::string FolderOpen(std::string_view name, std::int64_t count);
// "<FolerName name="NAME">": enters the folder and checks no count.
std::string UncountedFolderOpen(std::string_view name);
// "<FolerName name='' count='COUNT'/>": before any other folder line, counts
// the files of the root; the empty name enters no folder, so the lines after
// it read as they would without it.
std::string RootCount(std::int64_t count);
// "<fileName>NAME</fileName>".
std::string File(std::string_view name);

// Why a folder or file name cannot stand in its line, or nullptr when the
// reader reads it back unchanged. A folder's count is checked apart.
const char *FolderNameProblem(std::string_view name, std::int64_t count);
const char *UncountedFolderNameProblem(std::string_view name);
const char *FileNameProblem(std::string_view name);
const char *CountProblem(std::int64_t count);

} // namespace ManifestLines

} // namespace tessarin
