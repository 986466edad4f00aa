#pragma once

#include <libxml/tree.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessarin::test {

// The checker's machine-readable reports as the tests read them.

// A JSON Lines report: one record a line.
std::vector<nlohmann::json> jsonLines(const std::string &report);

// An attribute's value, "(none)" where the element has none.
std::string attribute(xmlNode *node, const char *name);
// The child elements of that name, in order.
std::vector<xmlNode *> children(xmlNode *parent, const char *name);

struct JunitFailure {
    std::string type;
    std::string message;
    std::string text;
    bool operator==(const JunitFailure &) const = default;
};
std::ostream &operator<<(std::ostream &out, const JunitFailure &failure);

// A JUnit report, parsed (without the network) for as long as it lives.
class ParsedJunit {
public:
    explicit ParsedJunit(const std::string &report);
    ~ParsedJunit();
    ParsedJunit(const ParsedJunit &) = delete;
    ParsedJunit &operator=(const ParsedJunit &) = delete;

    bool parsed() const { return m_doc != nullptr; }
    std::vector<xmlNode *> suites() const;
    // The failures of every test case of every suite, in order.
    std::vector<JunitFailure> failures() const;

private:
    xmlDoc *m_doc;
};

// A JUnit report checked against the schema of tests/cli/junit-schema.xsd.
struct ValidatedJunit {
    bool parsed = false;
    bool valid = false;
    std::string errors; // the schema's complaints
};
ValidatedJunit ValidateJunit(const std::string &report);

} // namespace tessarin::test
