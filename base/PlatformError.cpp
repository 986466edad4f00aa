/*
 * Composes the error's message as "path: words".
 */
#include "PlatformError.h"

#include "Translate.h"

#include <cstring>

namespace tessarin {

namespace {
std::string wordsFor(int errorNumber, std::string words)
{
    if (!words.empty())
        return words;
    return errorNumber != 0 ? std::string(std::strerror(errorNumber)) : Translate("not found");
}
} // namespace

// The base is built first from copies, and only then are path and words moved into the members.
// With no words and number 0 the text is "not found", translated.
PlatformError::PlatformError(Kind kind, std::string path, int errorNumber, std::string words)
    : std::runtime_error(path + ": " + wordsFor(errorNumber, words))
    , m_kind(kind)
    , m_path(std::move(path))
    , m_errorNumber(errorNumber)
    , m_words(wordsFor(errorNumber, std::move(words)))
{
}

} // namespace tessarin
