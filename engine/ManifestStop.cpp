/*
 * Words why a manifest's reading stopped, in the user's language, and sets such wording behind a
 * line number with an optional detail.
 */
#include "ManifestStop.h"

#include "Translate.h"

namespace tessarin {

std::string Describe(StopReason reason)
{
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // reason added without its text. The limits quoted are plain text and must be kept in step by
    // hand.
    switch (reason) {
    case StopReason::Unreadable:
        return Translate("the file cannot be read");
    case StopReason::NoAngleBracket:
        return Translate("the line has no \"<\"");
    case StopReason::NameQuoteMissing:
        return Translate("the folder name has no closing quote");
    case StopReason::PositionOverflow:
        return Translate("a quote of the folder name stands beyond character 32767");
    case StopReason::CountQuoteMissing:
        return Translate("the count has no closing quote");
    case StopReason::CountNotANumber:
        return Translate("the count is not a number");
    case StopReason::NameAsCount:
        return Translate("a folder line without a count needs its name in double quotes");
    case StopReason::CountOutOfRange:
        return Translate("the count is outside -32768..32767");
    case StopReason::FileLineTooShort:
        return Translate("the file line is shorter than 21 characters");
    case StopReason::LineTooLong:
        return Translate("the line is longer than 1 MiB");
    case StopReason::CheckFailed:
        return Translate("a check failed");
    }
    return Translate("unknown");
}

std::string LineMessage(std::int64_t lineNumber, std::string_view what, std::string_view detail)
{
    const std::string number = std::to_string(lineNumber);
    if (detail.empty())
        return FillText(Translate("line {1}: {2}"), { number, what });
    return FillText(Translate("line {1}: {2} ({3})"), { number, what, detail });
}

} // namespace tessarin
