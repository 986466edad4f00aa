// With no system catalogue the checker speaks the texts as written.
#include "Translate.h"
#include "TranslateCatalogue.h"

namespace tessarin {

void UseUserTextLanguage(const std::string & /*localeFolder*/)
{
    catalogue::Use(catalogue::Source::Written);
}

namespace catalogue {

const char *SystemText(const char *english)
{
    return english;
}

const char *SystemPlural(const char *singular, const char *plural, std::int64_t n)
{
    return n == 1 ? singular : plural;
}

} // namespace catalogue

} // namespace tessarin
