// The checker's catalogue on Linux: GNU gettext in the C library, which
// converts the translation to the locale's character set.
#include "Translate.h"
#include "TranslateCatalogue.h"

#include <libintl.h>

namespace tessarin {

namespace {

constexpr const char *kDomain = "tessarin";

} // namespace

void UseUserTextLanguage(const std::string &localeFolder)
{
    bindtextdomain(kDomain, localeFolder.c_str());
    catalogue::Use(catalogue::Source::System);
}

namespace catalogue {

const char *SystemText(const char *english)
{
    return dgettext(kDomain, english);
}

const char *SystemPlural(const char *singular, const char *plural, std::int64_t n)
{
    return dngettext(kDomain, singular, plural, static_cast<unsigned long>(n < 0 ? -n : n));
}

} // namespace catalogue

} // namespace tessarin
