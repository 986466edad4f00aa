// The checker's own messages follow the user's language through gettext and
// the catalogue installed beside it: Chinese under a Chinese locale, in its
// character set, English under C; the rows, the summary and the machine
// formats' kind words stay as they are in every locale.
#include "InCharset.h"
#include "RunProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <utility>

namespace tessarin::test {
namespace {

const std::string kChecker = TESSARIN_CHECK_PATH;
const std::string S = "(文件个数)";

struct LanguageCase {
    const char *locale;
    const char *charset;
    const char *language; // LANGUAGE, "" for the locale's own
    bool chinese;
};

void PrintTo(const LanguageCase &c, std::ostream *out)
{
    *out << c.locale << (*c.language != 0 ? std::string(" LANGUAGE=") + c.language : std::string());
}

class CheckerLanguage : public testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override
    {
        tree.file("bin/a.dll");
        tree.file("bin/extra.dll");
        manifest = manifests
                       .file("m.xml",
                           "<FolerName name='bin' count='1'>\n"
                           "<fileName>a.dll</fileName>\n"
                           "<fileName>gone.dll</fileName>\n"
                           " <fileName>indented.dll</fileName>\n"
                           "</folerName>\n")
                       .string();
    }

    ProcessResult run(const std::string &format)
    {
        const LanguageCase &c = GetParam();
        return RunProcess(kChecker, { "--format", format, tree.rootText(), manifest },
            { std::string("LC_ALL=") + c.locale, std::string("LANGUAGE=") + c.language });
    }

    TempTree tree;
    TempTree manifests;
    std::string manifest;
};

TEST_P(CheckerLanguage, MessagesInTheLanguageRowsAsTheyStand)
{
    const LanguageCase &c = GetParam();
    const auto r = run("text");
    EXPECT_EQ(r.exitCode, 1);
    const std::string rows = "ERROR\t\\bin" + S
        + "\nOK\t\\bin\\a.dll\nERROR\t\\bin\\gone.dll\n"
          "共检查文件数为：3\n其中共有2处错误，请仔细检查。\n";
    EXPECT_EQ(r.out, InCharset(rows, c.charset));
    const std::string err = c.chinese ? "tessarin-check: ERROR \\bin" + S
            + ": 应有 1 个文件，实有 2 个\n"
              "tessarin-check: ERROR \\bin\\gone.dll: 不存在\n"
              "tessarin-check: "
            + manifest
            + ": 第 4 行：<fileName> 行只从第一列读起，此行被跳过： <fileName>indented.dll</fileName>\n"
              "tessarin-check: \\bin"
            + S + ": 清单未列出：extra.dll\n"
                                      : "tessarin-check: ERROR \\bin" + S
            + ": expected 1 file, found 2\n"
              "tessarin-check: ERROR \\bin\\gone.dll: missing\n"
              "tessarin-check: "
            + manifest
            + ": line 4: a <fileName> line is read only from the first column; this one is passed over: "
              " <fileName>indented.dll</fileName>\n"
              "tessarin-check: \\bin"
            + S + ": not listed in the manifest: extra.dll\n";
    EXPECT_EQ(r.err, InCharset(err, c.charset));
}

// JSON is UTF-8 in every locale; its kind words stay, its message follows the language.
TEST_P(CheckerLanguage, JsonKeepsItsKindWordsAndTranslatesItsMessage)
{
    const LanguageCase &c = GetParam();
    const auto r = run("json");
    const auto report = nlohmann::json::parse(r.out);
    const auto &counted = report.at("rows").at(0).at("reason");
    EXPECT_EQ(counted.at("kind"), "count-differs");
    EXPECT_EQ(counted.at("message"), c.chinese ? "应有 1 个文件，实有 2 个" : "expected 1 file, found 2");
    EXPECT_EQ(report.at("rows").at(2).at("reason").at("kind"), "missing");
}

// --generate's refusals are the checker's messages too.
TEST(GeneratorLanguage, RefusalsFollowTheLanguage)
{
    TempTree tree;
    tree.file("a\\b.dll");
    for (const auto &[locale, words] : { std::pair { "zh_CN.UTF-8", "名称中的“\\”会被当作文件夹分隔符；未写出清单" },
             std::pair { "C", "a \"\\\" in a name is read as a folder separator; no manifest written" } }) {
        const auto r
            = RunProcess(kChecker, { "--generate", tree.rootText() }, { std::string("LC_ALL=") + locale, "LANGUAGE=" });
        EXPECT_EQ(r.exitCode, 2) << locale;
        EXPECT_NE(r.err.find(words), std::string::npos) << locale << ": " << r.err;
    }
}

// The installed catalogue answers zh_CN and, through LANGUAGE, zh_SG and zh;
// under the C locale glibc reads no catalogue, whatever LANGUAGE says.
INSTANTIATE_TEST_SUITE_P(Locales, CheckerLanguage,
    testing::Values(LanguageCase { "zh_CN.UTF-8", "UTF-8", "", true }, LanguageCase { "zh_CN.GBK", "GBK", "", true },
        LanguageCase { "zh_CN.UTF-8", "UTF-8", "zh_SG", true }, LanguageCase { "zh_CN.UTF-8", "UTF-8", "zh", true },
        LanguageCase { "zh_CN.UTF-8", "UTF-8", "en", false }, LanguageCase { "C", "UTF-8", "", false },
        LanguageCase { "en_US.UTF-8", "UTF-8", "", false }, LanguageCase { "C", "UTF-8", "zh_CN", false }));

} // namespace
} // namespace tessarin::test
