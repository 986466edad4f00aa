// With no system catalogue the checker speaks the texts as written.
#include "Translate.h"
#include "TranslateCatalogue.h"

namespace tessarin {

void UseUserTextLanguage(const std::string & /*localeFolder*/)
{
    catalogue::Use(catalogue::Source::Written);
}

} // namespace tessarin
