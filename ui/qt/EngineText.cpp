#include "EngineText.h"

#include "CharText.h"
#include "LocaleEncoding.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

namespace tessarin {

namespace {

// The characters of the engine's fixed texts (EngineTexts).
constexpr std::string_view kEngineCharacters
    = "(文件个数)共检查文件数为：其中共有处错误，请仔细检查。(第行格式错误)(无法读取)(没有可检查的行)";

constexpr char16_t kUndecodedBase = static_cast<char16_t>(CharText::kUndecodedBase);

// True where the engine's texts are UTF-8: a UTF-8 locale, or one that cannot
// spell them, where Utf8ToLocale hands them back unchanged.
bool engineTextIsUtf8()
{
    return LocaleIsUtf8() || Utf8ToLocale(kEngineCharacters) == kEngineCharacters;
}

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

QString ToWindowText(std::string_view engineText)
{
    const auto size = static_cast<qsizetype>(engineText.size());
    if (isAscii(engineText))
        return QString::fromLatin1(engineText.data(), size);
    const CharText chars(engineText, engineTextIsUtf8() ? CharText::Reading::Utf8 : CharText::Reading::Locale);
    QString out;
    out.reserve(size);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // The escape of a byte that does not decode is one UTF-16 unit of its
        // own, a lone surrogate.
        const char32_t c = chars.at(i);
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string ToEngineText(const QString &windowText)
{
    const bool utf8 = engineTextIsUtf8();
    std::string out;
    out.reserve(static_cast<std::size_t>(windowText.size()));
    // Characters are gathered as UTF-8 and converted a run at a time; an
    // escaped byte ends the run and is written as it stands.
    std::string run;
    const auto flush = [&] {
        out += (utf8 || isAscii(run)) ? run : Utf8ToLocale(run);
        run.clear();
    };
    const qsizetype n = windowText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = windowText.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && windowText.at(i + 1).isLowSurrogate()) {
            AppendUtf8(run, QChar::surrogateToUcs4(u, windowText.at(i + 1).unicode()));
            ++i;
        } else if (u >= kUndecodedBase + 0x80 && u <= kUndecodedBase + 0xFF) {
            flush();
            out += static_cast<char>(u - kUndecodedBase);
        } else {
            // A lone surrogate of any other kind is no character: U+FFFD.
            AppendUtf8(run, u);
        }
    }
    flush();
    return out;
}

QString QtPathToWindowText(const QString &qtPath)
{
    // The bytes Qt opens the file by, shown as the engine reads them.
    const QByteArray bytes = QFile::encodeName(qtPath);
    return ToWindowText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace tessarin
