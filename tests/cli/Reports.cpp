/*
 * Turns the checker's JSON Lines and JUnit output into values a test can compare, using
 * nlohmann::json and libxml2. For JUnit, ParsedJunit keeps one document alive and walks it from
 * root to suite to test case to failure, copying the strings out, while ValidateJunit parses the
 * report on its own and asks the schema. Node pointers handed out belong to the document and end
 * with it.
 */
#include "Reports.h"

#include <cstdarg>
#include <cstdio>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <ostream>
#include <sstream>

namespace tessarin::test {

namespace {

// libxml2 calls this printf-style, with the string to append to as context. A message over 1023
// bytes is cut.
void appendError(void *context, const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<std::string *>(context)->append(text);
}

} // namespace

std::vector<nlohmann::json> jsonLines(const std::string &report)
{
    std::istringstream lines(report);
    std::vector<nlohmann::json> records;
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    return records;
}

std::string attribute(xmlNode *node, const char *name)
{
    // xmlGetProp allocates a copy, so it is freed once the text is taken.
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (value == nullptr)
        return "(none)";
    std::string text(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

std::vector<xmlNode *> children(xmlNode *parent, const char *name)
{
    std::vector<xmlNode *> found;
    // Direct children only; white space between elements is a text node and is passed over.
    for (xmlNode *node = parent->children; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0)
            found.push_back(node);
    }
    return found;
}

std::ostream &operator<<(std::ostream &out, const JunitFailure &failure)
{
    return out << failure.type << " | " << failure.message << " | " << failure.text;
}

ParsedJunit::ParsedJunit(const std::string &report)
    : m_doc(xmlReadMemory(report.data(), static_cast<int>(report.size()), "j.xml", nullptr, XML_PARSE_NONET))
{
}

ParsedJunit::~ParsedJunit()
{
    if (m_doc != nullptr)
        xmlFreeDoc(m_doc);
}

std::vector<xmlNode *> ParsedJunit::suites() const
{
    // Needs a parsed document. A report whose root is itself a testsuite gives none.
    return children(xmlDocGetRootElement(m_doc), "testsuite");
}

std::vector<JunitFailure> ParsedJunit::failures() const
{
    std::vector<JunitFailure> found;
    for (xmlNode *suite : suites()) {
        for (xmlNode *testCase : children(suite, "testcase")) {
            for (xmlNode *failure : children(testCase, "failure")) {
                xmlChar *content = xmlNodeGetContent(failure);
                found.push_back({ attribute(failure, "type"), attribute(failure, "message"),
                    reinterpret_cast<const char *>(content) });
                xmlFree(content);
            }
        }
    }
    return found;
}

ValidatedJunit ValidateJunit(const std::string &report)
{
    ValidatedJunit result;
    xmlDoc *doc = xmlReadMemory(report.data(), static_cast<int>(report.size()), "junit.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return result;
    result.parsed = true;
    xmlSchemaParserCtxt *parser = xmlSchemaNewParserCtxt(TESSARIN_JUNIT_SCHEMA);
    xmlSchema *schema = xmlSchemaParse(parser);
    // Recorded as a failure of the calling test; valid then stays false.
    EXPECT_NE(schema, nullptr) << "the test's schema does not parse";
    if (schema != nullptr) {
        xmlSchemaValidCtxt *context = xmlSchemaNewValidCtxt(schema);
        // Warnings land in the same string as errors, so valid is taken from the return value
        // alone: 0 is valid, above 0 invalid, below 0 an internal error.
        xmlSchemaSetValidErrors(context, appendError, appendError, &result.errors);
        result.valid = xmlSchemaValidateDoc(context, doc) == 0;
        xmlSchemaFreeValidCtxt(context);
        xmlSchemaFree(schema);
    }
    xmlSchemaFreeParserCtxt(parser);
    xmlFreeDoc(doc);
    return result;
}

} // namespace tessarin::test
