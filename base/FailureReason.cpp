#include "FailureReason.h"

#include <cerrno>
#include <cstring>

namespace tessarin {

std::string_view KindWord(FailureReason::Kind kind)
{
    using Kind = FailureReason::Kind;
    switch (kind) {
    case Kind::Missing:
        return "missing";
    case Kind::NotAFile:
        return "not-a-file";
    case Kind::NotAFolder:
        return "not-a-folder";
    case Kind::DanglingLink:
        return "dangling-link";
    case Kind::LinkLoop:
        return "link-loop";
    case Kind::CaseDiffers:
        return "case-differs";
    case Kind::Hidden:
        return "hidden";
    case Kind::NotSearchable:
        return "not-searchable";
    case Kind::PathTooLong:
        return "path-too-long";
    case Kind::CountDiffers:
        return "count-differs";
    case Kind::BadManifest:
        return "bad-manifest";
    case Kind::NoCheck:
        return "no-check";
    case Kind::OutsideRoot:
        return "outside-root";
    case Kind::ContentDiffers:
        return "content-differs";
    case Kind::Unreadable:
        break;
    }
    return "unreadable";
}

FailureReason ReasonForError(int errorNumber, std::string_view words)
{
    FailureReason reason;
    switch (errorNumber) {
    case ENOENT:
        reason.kind = FailureReason::Kind::Missing;
        return reason;
    case ENOTDIR:
        reason.kind = FailureReason::Kind::Missing;
        reason.message = "a part of the path is not a folder";
        return reason;
    case ELOOP:
        reason.kind = FailureReason::Kind::LinkLoop;
        break;
    case EACCES:
    case EPERM:
        reason.kind = FailureReason::Kind::NotSearchable;
        break;
    case ENAMETOOLONG:
        reason.kind = FailureReason::Kind::PathTooLong;
        break;
    default:
        reason.kind = FailureReason::Kind::Unreadable;
        break;
    }
    reason.message = words.empty() ? std::string(std::strerror(errorNumber)) : std::string(words);
    return reason;
}

std::string DescribeReason(const FailureReason &reason)
{
    using Kind = FailureReason::Kind;
    std::string text;
    switch (reason.kind) {
    case Kind::Missing:
        text = "missing";
        break;
    case Kind::NotAFile:
        text
            = "not a regular file: " + (reason.entry.empty() ? std::string("something else") : reason.entry) + " found";
        break;
    case Kind::NotAFolder:
        text = "not a folder: " + (reason.entry.empty() ? std::string("something else") : reason.entry) + " found";
        break;
    case Kind::DanglingLink:
        text = "dangling link";
        break;
    case Kind::LinkLoop:
        text = "link loop";
        break;
    case Kind::CaseDiffers:
        text = "present only under another letter case: " + reason.entry;
        break;
    case Kind::Hidden:
        text = "hidden or system file";
        break;
    case Kind::NotSearchable:
        text = "folder cannot be searched or listed";
        break;
    case Kind::PathTooLong:
        text = "path too long";
        break;
    case Kind::CountDiffers:
        if (!reason.message.empty())
            return reason.message;
        return "expected " + std::to_string(reason.expected) + ", found " + std::to_string(reason.found);
    case Kind::BadManifest:
        text = "the manifest was not read whole";
        break;
    case Kind::NoCheck:
        return reason.message.empty() ? std::string("the manifest holds no line the reader checks") : reason.message;
    case Kind::OutsideRoot:
        text = "outside the root: not looked at";
        break;
    case Kind::Unreadable:
        text = "cannot be read";
        break;
    case Kind::ContentDiffers:
        if (!reason.expectedSha256.empty())
            return "content differs: SHA-256 expected " + reason.expectedSha256 + ", found " + reason.foundSha256;
        return "size differs: expected " + std::to_string(reason.expected)
            + (reason.expected == 1 ? " byte, found " : " bytes, found ") + std::to_string(reason.found);
    }
    if (!reason.message.empty())
        text.append(" (").append(reason.message).append(")");
    return text;
}

std::string UnlistedNote(
    const std::vector<std::string> &names, const std::function<std::string(std::string_view)> &shown)
{
    std::string note = "not listed in the manifest: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            note += ", ";
        if (shown)
            note += shown(names[i]);
        else
            note += names[i];
    }
    return note;
}

} // namespace tessarin
