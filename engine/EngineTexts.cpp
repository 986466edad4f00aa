/*
 * Converts the engine's fixed texts from UTF-8 to the locale's character set at construction, so
 * joining them to rows needs no conversion.
 */
#include "EngineTexts.h"

#include "LocaleEncoding.h"

namespace tessarin {

EngineTexts::EngineTexts()
    : countSuffix(Utf8ToLocale("(文件个数)"))
    , totalPrefix(Utf8ToLocale("共检查文件数为："))
    , errorsPrefix(Utf8ToLocale("其中共有"))
    , errorsSuffix(Utf8ToLocale("处错误，请仔细检查。"))
    , linePrefix(Utf8ToLocale("(第"))
    , lineSuffix(Utf8ToLocale("行格式错误)"))
    , unreadable(Utf8ToLocale("(无法读取)"))
    , noChecks(Utf8ToLocale("(没有可检查的行)"))
{
}

} // namespace tessarin
