/*
 * Walks the split parts in twos, so an empty filter, which splits into a single part, gives an
 * empty list.
 */
#include "DialogFilter.h"

namespace tessarin {

QStringList NameFiltersFromFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        nameFilters.append(parts[i] + QStringLiteral(" (") + patterns.trimmed() + u')');
    }
    return nameFilters;
}

} // namespace tessarin
