/*
 * Explains a failed probe by asking the system about the same path again. A pattern in the last
 * component is searched again entry by entry; any other path needs only its attributes. An entry
 * of the wrong sort sets the reason's kind and entry, and an error that does not mean absence
 * becomes a reason with the system's message. The path may have changed since the probe, so a
 * reason left at its defaults is a normal result.
 */
#include "Win32MissReason.h"

#include "FindStream.h"
#include "NativePath.h"
#include "Translate.h"
#include "WidePath.h"
#include "WideText.h"
#include "WildcardPattern.h"
#include "Win32Error.h"
#include "WindowsApi.h"

namespace tessarin::win32 {

namespace {

constexpr const char *kFolderMissing = TextToTranslate("the folder it would be in is missing");

// The path's last component, which alone may hold wildcards.
std::string lastComponent(const std::string &path)
{
    // "C:\data\*.txt" gives "*.txt"; a path ending in a separator gives an empty string.
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

FailureReason ReasonForSystemError(std::uint32_t error)
{
    return ReasonForError(ErrnoOf(error), SystemMessage(error));
}

FailureReason ExplainNormalFileMiss(const std::string &path)
{
    FailureReason why;
    if (NamesNothing(path) || path.empty())
        return why;
    const std::wstring wide = ToWidePath(path);
    if (HasWildcards(lastComponent(path))) {
        FindStream search(wide);
        bool hiddenMatch = false;
        while (const WIN32_FIND_DATAW *entry = search.Next()) {
            // Folders are passed over even when hidden, since the search would not have returned
            // them anyway.
            if (!IsDotEntry(*entry) && (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0
                && (entry->dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0)
                hiddenMatch = true;
        }
        if (hiddenMatch) {
            why.kind = FailureReason::Kind::Hidden;
            why.message = Translate("only hidden or system files match the pattern");
            return why;
        }
        // Read after the loop, when Next has run out: 0 or an absence means that nothing matched,
        // and anything else is a failure to report as such.
        const std::uint32_t error = search.error();
        if (error != 0 && !IsAbsence(error))
            return ReasonForSystemError(error);
        why.message = Translate(
            error == ERROR_PATH_NOT_FOUND ? kFolderMissing : TextToTranslate("no regular file matches the pattern"));
        return why;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // A name that is too long is tested for by itself, so it is reported with the system's
        // message whatever IsAbsence makes of it.
        if (error == ERROR_FILENAME_EXCED_RANGE || !IsAbsence(error))
            return ReasonForSystemError(error);
        // A name missing from a folder that exists gets no message.
        if (error == ERROR_PATH_NOT_FOUND)
            why.message = Translate(kFolderMissing);
        return why;
    }
    // The order decides when several attributes are set: a hidden folder is reported as a folder,
    // and a file both hidden and system as hidden.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        why.kind = FailureReason::Kind::NotAFile;
        why.entry = "folder";
    } else if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
        why.kind = FailureReason::Kind::Hidden;
        why.entry = "hidden";
    } else if ((attributes & FILE_ATTRIBUTE_SYSTEM) != 0) {
        why.kind = FailureReason::Kind::Hidden;
        why.entry = "system";
    }
    // Otherwise a normal file is there now, though it was not when probed.
    return why;
}

FailureReason ExplainNoFolder(const std::string &path)
{
    FailureReason why;
    if (NamesNothing(path) || path.empty())
        return why;
    const DWORD attributes = GetFileAttributesW(ToWidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILENAME_EXCED_RANGE || !IsAbsence(error))
            return ReasonForSystemError(error);
        return why;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        why.kind = FailureReason::Kind::NotAFolder;
        why.entry = "file";
    }
    return why;
}

} // namespace tessarin::win32
