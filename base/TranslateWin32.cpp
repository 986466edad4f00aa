// Windows has no libintl: the user's interface language chooses between the
// compiled catalogue and the texts as written. LANGUAGE, where set, comes
// first, as GNU gettext's own Windows port reads it.
#include "Translate.h"
#include "TranslateCatalogue.h"
#include "WindowsApi.h"

#include <cstdlib>
#include <string_view>

namespace tessarin {

void UseUserTextLanguage(const std::string & /*localeFolder*/)
{
    bool chinese = false;
    const char *language = std::getenv("LANGUAGE");
    if (language != nullptr && *language != '\0') {
        // The first of a list such as "zh_CN:en"; Chinese of every country
        // reads the one catalogue, as gettext's "zh" does.
        chinese = std::string_view(language).starts_with("zh");
    } else {
        chinese = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE;
    }
    catalogue::Use(chinese ? catalogue::Source::Compiled : catalogue::Source::Written);
}

} // namespace tessarin
