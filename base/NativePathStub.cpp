/*
 * Supplies "/" as the separator that joins a path's names.
 */
#include "NativePath.h"

namespace tessarin {

char NativeSeparator() noexcept
{
    return '/';
}

} // namespace tessarin
