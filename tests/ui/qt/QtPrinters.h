/*
 * Gives GoogleTest global PrintTo overloads, which it finds by argument-dependent lookup because
 * these Qt types are global too, so a failed comparison prints quoted text or colour components.
 */
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure messages for the Qt values the window tests compare.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{';
    for (const QString &text : texts) {
        PrintTo(text, out);
        *out << ' ';
    }
    *out << '}';
}

inline void PrintTo(const QColor &colour, std::ostream *out)
{
    *out << "rgb(" << colour.red() << ',' << colour.green() << ',' << colour.blue() << ')';
}
