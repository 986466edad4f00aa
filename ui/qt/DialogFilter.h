#pragma once

#include <QString>
#include <QStringList>

namespace tessarin {

// Turns a filter of "description|pattern" pairs into the dialog's name
// filters: "xml|*.xml" gives "xml (*.xml)", and "a;b" patterns become "a b".
// A description without a pattern after it is dropped.
QStringList NameFiltersFromFilter(const QString &filter);

} // namespace tessarin
