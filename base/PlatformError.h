#pragma once

#include <stdexcept>
#include <string>

namespace tessarin {

// An error the platform raises instead of answering: the stand-in for a raised
// run-time error of the file-system service or the directory search.
class PlatformError : public std::runtime_error {
public:
    enum class Kind {
        NotFound, // nothing of the asked kind at the path
        Unreadable, // it exists but cannot be opened, listed or read
    };

    // words: the system's own message for the error, where it has one (on
    // Windows, in the user's language); otherwise the C library's for the number.
    PlatformError(Kind kind, std::string path, int errorNumber, std::string words = {});

    Kind kind() const noexcept { return m_kind; }
    const std::string &path() const noexcept { return m_path; }
    int errorNumber() const noexcept { return m_errorNumber; }
    // The message for the error alone, without the path: never empty.
    const std::string &words() const noexcept { return m_words; }

private:
    Kind m_kind;
    std::string m_path;
    int m_errorNumber;
    std::string m_words;
};

} // namespace tessarin
