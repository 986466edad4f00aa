// Windows has no libintl: the user's interface language chooses between the
// compiled catalogue and the texts as written.
#include "Translate.h"
#include "TranslateCatalogue.h"
#include "WindowsApi.h"

namespace tessarin {

void UseUserTextLanguage(const std::string & /*localeFolder*/)
{
    // Chinese of every country reads the one catalogue, as gettext's "zh" does.
    const bool chinese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
    catalogue::Use(chinese ? catalogue::Source::Compiled : catalogue::Source::Written);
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
