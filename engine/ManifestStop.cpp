#include "ManifestStop.h"

namespace tessarin {

const char *Describe(StopReason reason)
{
    switch (reason) {
    case StopReason::Unreadable:
        return "the file cannot be read";
    case StopReason::NoAngleBracket:
        return "the line has no \"<\"";
    case StopReason::NameQuoteMissing:
        return "the folder name has no closing quote";
    case StopReason::PositionOverflow:
        return "a quote of the folder name stands beyond character 32767";
    case StopReason::CountQuoteMissing:
        return "the count has no closing quote";
    case StopReason::CountNotANumber:
        return "the count is not a number";
    case StopReason::NameAsCount:
        return "a folder line without a count needs its name in double quotes";
    case StopReason::CountOutOfRange:
        return "the count is outside -32768..32767";
    case StopReason::FileLineTooShort:
        return "the file line is shorter than 21 characters";
    case StopReason::LineTooLong:
        return "the line is longer than 1 MiB";
    case StopReason::CheckFailed:
        return "a check failed";
    }
    return "unknown";
}

} // namespace tessarin
