// --list: a plain list of paths below the root, as `find` prints it.
#include "RunProcess.h"
#include "TempTree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <nlohmann/json.hpp>

namespace tessarin::test {
namespace {

// Runs the checker with lists of paths and compares its output, error messages and exit codes. The
// codes seen are 0 when each listed path is found, 1 when one is missing, and 2 when the list
// cannot be read or the arguments are wrong. For an unreadable list the same run is repeated as
// JSON and JUnit, to make sure that the reason reaches the structured reports too.
const std::string kChecker = TESSARIN_CHECK_PATH;

TEST(ListCommand, ChecksEachListedFile)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    tree.file("中文.txt");
    TempTree lists;
    const std::string list = lists.file("list.txt", "./bin/demo.exe\n\n  \n./中文.txt\n./gone.dll\n").string();
    const auto r = RunProcess(kChecker, { "--list", tree.rootText(), list });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out,
        "OK\t\\bin/demo.exe\nOK\t\\中文.txt\nERROR\t\\gone.dll\n"
        "共检查文件数为：3\n其中共有1处错误，请仔细检查。\n");
    EXPECT_EQ(r.err, "tessarin-check: ERROR \\gone.dll: missing\n");

    const auto json = RunProcess(kChecker, { "--format", "json", "--list", tree.rootText(), list });
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc.at("list"), list);
    EXPECT_EQ(doc.at("rows").size(), 3u);
    EXPECT_FALSE(doc.contains("manifest"));
}

// A list as find prints it, run in the root or in its parent, or given the
// root's absolute path: each line is read as the path below the root, and
// the rows say that path. An absolute path elsewhere is checked as before,
// with one note that says how to make the list.
TEST(ListCommand, TakesTheFormsFindPrints)
{
    TempTree tree;
    tree.file("bin/demo.exe");
    tree.file("中文.txt");
    const std::string absolute = tree.rootText();
    const std::string given = std::filesystem::relative(tree.root()).string();
    ASSERT_FALSE(given.empty());
    ASSERT_NE(given.front(), '/');
    const std::string rows = "OK\t\\bin/demo.exe\nOK\t\\中文.txt\nERROR\t\\gone.dll\n";
    const std::string missing = "tessarin-check: ERROR \\gone.dll: missing\n";
    // The dotted root's uncut line names the tree again from within it; how
    // far its ".." climbs, and so whether that folder is there, depends on
    // where the tests run.
    const bool dottedFolderThere = std::filesystem::is_directory((tree.root() / given).lexically_normal());
    const std::string dottedFolderNote = dottedFolderThere ? "" : " (the folder it would be in is missing)";
    const struct {
        const char *name;
        std::string root;
        std::string list;
        std::string rows;
        std::string err;
    } cases[] = {
        { "Plain", given, "bin/demo.exe\n中文.txt\ngone.dll\n", rows, missing },
        { "FindInTheRoot", given, "./bin/demo.exe\n./中文.txt\n.//gone.dll\n", rows, missing },
        { "FindInTheParent", given, given + "/bin/demo.exe\n" + given + "/中文.txt\n" + given + "/gone.dll\n", rows,
            missing },
        { "RootGivenWithASlash", given + "/",
            given + "/bin/demo.exe\n" + given + "//中文.txt\n" + given + "/gone.dll\n", rows, missing },
        { "AbsoluteRootPrefix", given,
            absolute + "/bin/demo.exe\n" + absolute + "/中文.txt\n" + absolute + "/gone.dll\n", rows, missing },
        { "RootGivenDotted", "./" + given, absolute + "/bin/demo.exe\n./中文.txt\n" + given + "/gone.dll\n",
            "OK\t\\bin/demo.exe\nOK\t\\中文.txt\nERROR\t\\" + given + "/gone.dll\n",
            "tessarin-check: ERROR \\" + given + "/gone.dll: missing" + dottedFolderNote + "\n" },
        // Only the first absolute line outside the root is noted.
        { "AbsoluteElsewhere", given, "bin/demo.exe\n/elsewhere/中文.txt\n/elsewhere/gone.dll\n",
            "OK\t\\bin/demo.exe\nERROR\t\\/elsewhere/中文.txt\nERROR\t\\/elsewhere/gone.dll\n",
            "tessarin-check: LIST: line 2: the list's paths must be below ROOT (make one with `cd ROOT && find . -type "
            "f`); this line and any like it are checked as below ROOT: /elsewhere/中文.txt\n"
            "tessarin-check: ERROR \\/elsewhere/中文.txt: missing (the folder it would be in is missing)\n"
            "tessarin-check: ERROR \\/elsewhere/gone.dll: missing (the folder it would be in is missing)\n" },
    };
    TempTree lists;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = lists.file(std::string(c.name) + ".txt", c.list).string();
        const auto r = RunProcess(kChecker, { "--list", c.root, list });
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out,
            c.rows
                + (c.rows.find("OK\t\\中文") != std::string::npos
                        ? "共检查文件数为：3\n其中共有1处错误，请仔细检查。\n"
                        : "共检查文件数为：3\n其中共有2处错误，请仔细检查。\n"));
        std::string err = c.err;
        const std::size_t at = err.find("LIST");
        if (at != std::string::npos)
            err.replace(at, 4, list);
        EXPECT_EQ(r.err, err);
    }
    // The note counts for --strict, as a manifest's notes do.
    const std::string elsewhere = lists.file("strict.txt", "bin/demo.exe\n/elsewhere/x\n").string();
    EXPECT_EQ(RunProcess(kChecker, { "--strict", "--list", given, elsewhere }).exitCode, 2);
}

TEST(ListCommand, CleanListExitsZero)
{
    TempTree tree;
    tree.file("a.txt");
    const auto r = RunProcess(kChecker, { "--list", tree.rootText(), tree.file("l", "a.txt\r\n").string() });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "OK\t\\a.txt\n共检查文件数为：1\n");
}

// The list reader traps nothing, so the checker must: a clear message and a
// non-zero exit, with every format still whole.
TEST(ListCommand, UnreadableListIsAClearError)
{
    TempTree tree;
    tree.folder("folder");
    const std::vector<std::pair<std::string, std::string>> cases = {
        { (tree.root() / "none.txt").string(), "No such file or directory" },
        { (tree.root() / "folder").string(), "Is a directory" },
    };
    for (const auto &[list, reason] : cases) {
        const auto r = RunProcess(kChecker, { "--list", tree.rootText(), list });
        EXPECT_EQ(r.exitCode, 2) << list;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tessarin-check: cannot read the list: " + list + ": " + reason + "\n");
        const auto json = RunProcess(kChecker, { "--format", "json", "--list", tree.rootText(), list });
        EXPECT_EQ(json.exitCode, 2);
        const nlohmann::json doc = nlohmann::json::parse(json.out);
        EXPECT_TRUE(doc.at("rows").empty());
        EXPECT_EQ(doc.at("error"), list + ": " + reason);
        // A dashboard reading the JUnit report sees the failure, not an empty suite.
        const auto junit = RunProcess(kChecker, { "--format", "junit", "--list", tree.rootText(), list });
        EXPECT_EQ(junit.exitCode, 2);
        xmlDocPtr report = xmlReadMemory(
            junit.out.data(), static_cast<int>(junit.out.size()), "report.xml", nullptr, XML_PARSE_NONET);
        ASSERT_NE(report, nullptr) << junit.out;
        std::string message;
        for (xmlNodePtr suite = xmlDocGetRootElement(report)->children; suite; suite = suite->next)
            for (xmlNodePtr test = suite->children; test; test = test->next)
                for (xmlNodePtr error = test->children; error; error = error->next)
                    if (error->type == XML_ELEMENT_NODE && xmlStrEqual(error->name, BAD_CAST "error")) {
                        xmlChar *text = xmlGetProp(error, BAD_CAST "message");
                        message = reinterpret_cast<const char *>(text);
                        xmlFree(text);
                    }
        xmlFreeDoc(report);
        EXPECT_EQ(message, list + ": " + reason);
    }
}

TEST(ListCommand, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        { "--list", "root" },
        { "--list", "root", "" },
        { "--list", "--generate", "root" },
        { "--generate" },
        { "--generate", "a", "b" },
        { "--generate", "--format", "json", "root" },
        { "--generate", "" },
    };
    for (const auto &args : cases) {
        const auto r = RunProcess(kChecker, args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tessarin-check"), std::string::npos);
        EXPECT_EQ(r.out, "");
    }
}

// A list whose reading stops part way (a line over 1 MiB, as no path is) gets
// an ERROR row of its own, as a half-read manifest does, so its rows and
// summary never pass for the whole list in any format.
TEST(ListCommand, HalfReadListGetsAnErrorRow)
{
    TempTree tree;
    tree.file("a.txt");
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "a.txt\n";
    text += std::string((std::size_t { 1 } << 20) + 1, 'x') + "\na.txt\n";
    const std::string list = tree.file("list.txt", text).string();
    const std::string row = list + "(第1001行格式错误)";

    const auto r = RunProcess(kChecker, { "--list", tree.rootText(), list });
    EXPECT_EQ(r.exitCode, 2);
    const std::string tail = "ERROR\t" + row + "\n共检查文件数为：1001\n其中共有1处错误，请仔细检查。\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    EXPECT_NE(r.err.find("tessarin-check: cannot read the list: "), std::string::npos) << r.err;

    const auto json = RunProcess(kChecker, { "--format", "json", "--list", tree.rootText(), list });
    EXPECT_EQ(json.exitCode, 2);
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc.at("rows").size(), 1001u);
    EXPECT_EQ(doc.at("rows").back().at("status"), "ERROR");
    EXPECT_EQ(doc.at("rows").back().at("text"), row);
    EXPECT_EQ(doc.at("errors"), 1);
    EXPECT_FALSE(doc.at("error").is_null());
}

} // namespace
} // namespace tessarin::test
