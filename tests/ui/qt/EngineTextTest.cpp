// Window text and engine text, in the locales the tool meets.
#include "EngineText.h"

#include "EngineTexts.h"
#include "QtPrinters.h"
#include "ScopedLocale.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

namespace tessarin {
namespace {

using test::ScopedLocale;

QString escaped(std::initializer_list<char16_t> bytes)
{
    QString out;
    for (const char16_t b : bytes)
        out += QChar(static_cast<char16_t>(0xDC00 + b));
    return out;
}

struct ConversionCase {
    const char *name;
    const char *locale;
    std::string engine;
    // What the window shows; unset where only the round trip matters.
    std::optional<QString> window;
};

void PrintTo(const ConversionCase &c, std::ostream *out)
{
    *out << c.name;
}

class ConversionTest : public ::testing::TestWithParam<ConversionCase> { };

TEST_P(ConversionTest, ShowsTheTextAndGivesBackTheSameBytes)
{
    const ConversionCase &c = GetParam();
    const ScopedLocale locale(c.locale);
    if (!locale.available())
        GTEST_SKIP() << c.locale << " is not generated here (scripts/install-deps.sh generates it)";

    const QString shown = ToWindowText(c.engine);
    if (c.window) {
        EXPECT_EQ(shown, *c.window);
        EXPECT_EQ(ToEngineText(*c.window), c.engine);
    }
    EXPECT_EQ(ToEngineText(shown), c.engine);
}

INSTANTIATE_TEST_SUITE_P(Locales, ConversionTest,
    ::testing::Values(ConversionCase { "GbkName", "zh_CN.GBK", "\xb2\xe2\xca\xd4", QStringLiteral("测试") },
        ConversionCase { "GbkRow", "zh_CN.GBK", "\\bin\\\xb2\xe5\xbc\xfe(\xce\xc4\xbc\xfe\xb8\xf6\xca\xfd)",
            QStringLiteral("\\bin\\插件(文件个数)") },
        ConversionCase { "GbkUndecodable", "zh_CN.GBK", "a\xff\\\xb2",
            QStringLiteral("a") + escaped({ 0xFF }) + QStringLiteral("\\") + escaped({ 0xB2 }) },
        ConversionCase { "GbkReadingUtf8Bytes", "zh_CN.GBK", "\xe6\xb8\x85\xe5\x8d\x95.xml", std::nullopt },
        ConversionCase { "Gb18030FourBytes", "zh_CN.GB18030", "\x94\x39\xfc\x36", QStringLiteral("😀") },
        ConversionCase { "Gb18030Name", "zh_CN.GB18030", "\\\xb3\xcc\xd0\xf2", QStringLiteral("\\程序") },
        ConversionCase { "Utf8Name", "C.UTF-8", "/opt/程序", QStringLiteral("/opt/程序") },
        ConversionCase { "Utf8ReadingGbkBytes", "C.UTF-8", "/\xb3\xcc", QStringLiteral("/") + escaped({ 0xB3, 0xCC }) },
        ConversionCase { "Utf8EncodedSurrogate", "C.UTF-8", "\xed\xa0\x80", escaped({ 0xED, 0xA0, 0x80 }) },
        // The C locale spells none of the engine's texts, so it keeps them in UTF-8.
        ConversionCase { "CLocaleEngineText", "C", "(文件个数)", QStringLiteral("(文件个数)") },
        ConversionCase { "CLocaleUndecodable", "C", "\xff", escaped({ 0xFF }) }),
    [](const ::testing::TestParamInfo<ConversionCase> &info) { return std::string(info.param.name); });

class LocaleTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        if (!m_locale.available())
            GTEST_SKIP() << GetParam() << " is not generated here (scripts/install-deps.sh generates it)";
    }

private:
    ScopedLocale m_locale { GetParam() };
};

// The engine writes its own texts in the locale where it can, and in UTF-8
// where it cannot; the window reads them right either way.
TEST_P(LocaleTest, EngineTextsReadRight)
{
    const EngineTexts texts;
    EXPECT_EQ(ToWindowText(texts.countSuffix), QStringLiteral("(文件个数)"));
    EXPECT_EQ(ToWindowText(texts.totalPrefix + "5"), QStringLiteral("共检查文件数为：5"));
    EXPECT_EQ(ToEngineText(QStringLiteral("(无法读取)")), texts.unreadable);
}

// The manifest box gets the name of the file the dialog chose, in the bytes
// Qt would open it by.
TEST_P(LocaleTest, DialogAnswerNamesTheFileQtOpens)
{
    for (const QString &qtPath : { QStringLiteral("/data/清单.xml"), QStringLiteral("/data/a b.xml") }) {
        const QByteArray bytes = QFile::encodeName(qtPath);
        EXPECT_EQ(ToEngineText(QtPathToWindowText(qtPath)), bytes.toStdString()) << bytes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest, ::testing::Values("C.UTF-8", "zh_CN.GBK", "zh_CN.GB18030", "C"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        std::string name = info.param;
        for (char &ch : name)
            if (ch == '.' || ch == '-')
                ch = '_';
        return name;
    });

} // namespace
} // namespace tessarin
