#include "FailureReason.h"

#include "Translate.h"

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
        reason.message = Translate("a part of the path is not a folder");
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

namespace {

// A kind's sentence alone, and with the system's words after it.
struct KindText {
    const char *alone;
    const char *withWords; // {1}: the system's words
};

KindText kindText(FailureReason::Kind kind)
{
    using Kind = FailureReason::Kind;
    switch (kind) {
    case Kind::Missing:
        return { TextToTranslate("missing"), TextToTranslate("missing ({1})") };
    case Kind::DanglingLink:
        return { TextToTranslate("dangling link"), TextToTranslate("dangling link ({1})") };
    case Kind::LinkLoop:
        return { TextToTranslate("link loop"), TextToTranslate("link loop ({1})") };
    case Kind::Hidden:
        return { TextToTranslate("hidden or system file"), TextToTranslate("hidden or system file ({1})") };
    case Kind::NotSearchable:
        return { TextToTranslate("folder cannot be searched or listed"),
            TextToTranslate("folder cannot be searched or listed ({1})") };
    case Kind::PathTooLong:
        return { TextToTranslate("path too long"), TextToTranslate("path too long ({1})") };
    case Kind::BadManifest:
        return { TextToTranslate("the manifest was not read whole"),
            TextToTranslate("the manifest was not read whole ({1})") };
    case Kind::OutsideRoot:
        return { TextToTranslate("outside the root: not looked at"),
            TextToTranslate("outside the root: not looked at ({1})") };
    default:
        break;
    }
    return { TextToTranslate("cannot be read"), TextToTranslate("cannot be read ({1})") };
}

// The entry words the probes give, for people; the machine formats keep the word.
std::string entryText(const std::string &entry)
{
    static constexpr const char *kWords[] = { TextToTranslate("file"), TextToTranslate("folder"),
        TextToTranslate("link-to-folder"), TextToTranslate("device"), TextToTranslate("fifo"),
        TextToTranslate("socket"), TextToTranslate("other"), TextToTranslate("hidden"), TextToTranslate("system") };
    for (const char *word : kWords) {
        if (entry == word)
            return Translate(word);
    }
    return entry;
}

std::string withWords(const KindText &text, const std::string &message)
{
    return message.empty() ? Translate(text.alone) : FillText(Translate(text.withWords), { message });
}

} // namespace

std::string DescribeReason(const FailureReason &reason)
{
    using Kind = FailureReason::Kind;
    switch (reason.kind) {
    case Kind::NotAFile:
    case Kind::NotAFolder: {
        const std::string found = reason.entry.empty() ? Translate("something else") : entryText(reason.entry);
        std::string text = FillText(reason.kind == Kind::NotAFile ? Translate("not a regular file: {1} found")
                                                                  : Translate("not a folder: {1} found"),
            { found });
        if (!reason.message.empty())
            text = FillText(Translate("{1} ({2})"), { text, reason.message });
        return text;
    }
    case Kind::CaseDiffers: {
        std::string text = FillText(Translate("present only under another letter case: {1}"), { reason.entry });
        if (!reason.message.empty())
            text = FillText(Translate("{1} ({2})"), { text, reason.message });
        return text;
    }
    case Kind::CountDiffers:
        if (!reason.message.empty())
            return reason.message;
        return FillText(
            Translate("expected {1}, found {2}"), { std::to_string(reason.expected), std::to_string(reason.found) });
    case Kind::NoCheck:
        return reason.message.empty() ? Translate("the manifest holds no line the reader checks") : reason.message;
    case Kind::ContentDiffers:
        if (!reason.expectedSha256.empty())
            return FillText(Translate("content differs: SHA-256 expected {1}, found {2}"),
                { reason.expectedSha256, reason.foundSha256 });
        return FillText(TranslatePlural("size differs: expected {1} byte, found {2}",
                            "size differs: expected {1} bytes, found {2}", reason.expected),
            { std::to_string(reason.expected), std::to_string(reason.found) });
    default:
        break;
    }
    return withWords(kindText(reason.kind), reason.message);
}

std::string UnlistedNote(
    const std::vector<std::string> &names, const std::function<std::string(std::string_view)> &shown)
{
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            list += Translate(", ");
        if (shown)
            list += shown(names[i]);
        else
            list += names[i];
    }
    return FillText(Translate("not listed in the manifest: {1}"), { list });
}

} // namespace tessarin
