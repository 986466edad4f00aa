/*
 * Turns the count text of a manifest line into a signed 16-bit number or says why it cannot; value
 * is written only on Ok.
 */
#include "ManifestCount.h"

namespace tessarin {

CountParse ParseCount(std::string_view text, std::int16_t &value)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end)
        return CountParse::NotANumber;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return CountParse::NotANumber;
        // Past 32768 the sum stops growing, so no run of digits can overflow it, yet the scan goes
        // on: "99999x" is NotANumber, not OutOfRange.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (text[i] - '0');
            tooLarge = magnitude > 32768;
        }
    }
    // The sign decides at the edge: "-32768" fits, "32768" does not.
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (tooLarge || signedValue < -32768 || signedValue > 32767)
        return CountParse::OutOfRange;
    value = static_cast<std::int16_t>(signedValue);
    return CountParse::Ok;
}

} // namespace tessarin
