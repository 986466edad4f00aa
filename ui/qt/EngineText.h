#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tessarin {

// The window's texts are Unicode; the engine's are bytes in the locale's
// character set, and a path may hold any bytes. Every text that crosses
// between them goes through these two, so the window shows what the checker
// prints in the same locale and hands the engine the bytes the checker would
// be given.
//
// A byte that does not decode shows as a lone surrogate, U+DC00 plus the byte,
// and turns back into that byte: a path read from the platform survives a trip
// through a box unchanged. Where the locale cannot spell the engine's own
// texts (the C locale), the engine keeps them in UTF-8, and so both directions
// read and write UTF-8 there.
QString ToWindowText(std::string_view engineText);
std::string ToEngineText(const QString &windowText);

// A path as Qt's file classes spell it (a file dialog's answer), as the window
// text that names the same file.
QString QtPathToWindowText(const QString &qtPath);

} // namespace tessarin
