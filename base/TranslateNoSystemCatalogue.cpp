// Where the system has no message catalogue (Windows, the stub platform):
// a text the system would translate stays as written.
#include "TranslateCatalogue.h"

namespace tessarin::catalogue {

const char *SystemText(const char *english)
{
    return english;
}

const char *SystemPlural(const char *singular, const char *plural, std::int64_t n)
{
    return n == 1 ? singular : plural;
}

} // namespace tessarin::catalogue
