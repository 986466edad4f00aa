#pragma once

#include <clocale>
#include <string>

namespace tessarin::test {

// The C library's locale switched for one test, and back at its end. Qt's own
// texts do not depend on it; the engine and the window's conversions do.
class ScopedLocale {
public:
    explicit ScopedLocale(const char *name)
        : m_previous(std::setlocale(LC_ALL, nullptr))
        , m_available(std::setlocale(LC_ALL, name) != nullptr)
    {
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    // False when the system has no such locale (see scripts/install-deps.sh).
    bool available() const { return m_available; }

private:
    std::string m_previous;
    bool m_available;
};

} // namespace tessarin::test
