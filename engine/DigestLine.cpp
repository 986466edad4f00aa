/*
 * Recognises, reads and writes the manifest line that carries a file's size and SHA-256.
 * IsDigestLine must accept a line before Read gets it, because Read finds the start of the
 * attributes from the lengths of the opening and the target without testing them again. Read works
 * in two stages: a fault of form, met while the line is closed off and split into attributes,
 * discards every expectation, while a fault in a single attribute leaves the others in force. No
 * state is kept between calls.
 */
#include "DigestLine.h"

#include "Translate.h"

#include <array>
#include <vector>

namespace tessarin::DigestLine {

namespace {

constexpr std::string_view kOpen = "<?";
constexpr std::string_view kTarget = "tessarin";
constexpr std::string_view kClose = "?>";
constexpr std::string_view kSize = "size";
constexpr std::string_view kSha256 = "sha256";

// XML's blanks, less the line ends a line never holds.
bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// Folds ASCII letters only and ignores the locale, so bytes above 0x7f pass unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// word must already be in lower case, since only text is folded: SIZE matches "size", but a word
// written "Size" would match nothing.
bool equalsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != word[i])
            return false;
    }
    return true;
}

// Folds both sides, as neither name is a lower-case constant here; Read uses it to find repeated
// attributes.
bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool startsIgnoringCase(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && equalsIgnoringCase(text.substr(0, word.size()), word);
}

// The bytes that end an attribute's name. Every other byte belongs to it, so
// a name in any character set is taken whole: the bytes below stand for
// themselves in UTF-8, GBK and the other code pages a manifest may be in.
bool endsName(char c)
{
    return blank(c) || c == '=' || c == '\'' || c == '"' || c == '<' || c == '>' || c == '?';
}

// Names that are digests of other algorithms, so that sha512= says the
// algorithm is unknown rather than the attribute; sha-256 and the like
// are among them, and the note tells how the checker spells it.
bool namesAlgorithm(std::string_view name)
{
    static constexpr std::array<std::string_view, 10> kFamilies
        = { "sha", "md", "blake", "crc", "xxh", "ripemd", "rmd", "sm3", "whirlpool", "tiger" };
    for (const std::string_view family : kFamilies) {
        if (startsIgnoringCase(name, family))
            return true;
    }
    return false;
}

// Both views point into the line given to Read and are valid only as long as its text. The value
// comes without its quotes and exactly as written: XML entities are not resolved.
struct Attribute {
    std::string_view name;
    std::string_view value;
};

// Returns text.size() when only blanks remain, and an index already at the end unchanged.
std::size_t skipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && blank(text[i]))
        ++i;
    return i;
}

// Built by appending: GCC 12 warns falsely of an overlap in "'" + text.
std::string quoted(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size() + 2);
    shown.append(1, '\'').append(text).append(1, '\'');
    return shown;
}

// The attributes between the target and the closing "?>", or false with the
// reason in advice.
bool splitAttributes(std::string_view body, std::vector<Attribute> &attributes, std::string &advice)
{
    std::size_t i = 0;
    for (;;) {
        // start is where the previous attribute ended, so i == start means that no blank was
        // skipped. In the body " size='1'sha256='...'" the second round begins at 9, on the s, and
        // is refused; start 0 means that the target itself lacks its blank. The test for the end
        // comes first, so that nothing need stand between the last quote and the closing mark.
        const std::size_t start = i;
        i = skipBlanks(body, i);
        if (i == body.size())
            return true;
        if (i == start) {
            advice = start == 0 ? Translate("a blank must follow <?tessarin")
                                : Translate("a blank must stand between the attributes");
            return false;
        }
        const std::size_t nameStart = i;
        while (i < body.size() && !endsName(body[i]))
            ++i;
        if (i == nameStart) {
            advice = FillText(Translate("{1} where an attribute's name should be"), { quoted(body.substr(i, 1)) });
            return false;
        }
        const std::string_view name = body.substr(nameStart, i - nameStart);
        i = skipBlanks(body, i);
        if (i == body.size() || body[i] != '=') {
            advice = FillText(Translate("the attribute {1} has no value: write {1}='...'"), { name });
            return false;
        }
        i = skipBlanks(body, i + 1);
        if (i == body.size() || (body[i] != '\'' && body[i] != '"')) {
            advice = FillText(Translate("the value of {1} is not in quotes"), { name });
            return false;
        }
        const char quote = body[i];
        // Only the character that opened the value closes it, so a value in double quotes may hold
        // an apostrophe.
        const std::size_t end = body.find(quote, i + 1);
        if (end == std::string_view::npos) {
            advice = FillText(Translate("the value of {1} has no closing quote"), { name });
            return false;
        }
        attributes.push_back({ name, body.substr(i + 1, end - i - 1) });
        i = end + 1;
    }
}

bool readSize(std::string_view value, std::uint64_t &size, std::string &advice)
{
    if (value.empty()) {
        advice = Translate("the size is empty");
        return false;
    }
    std::uint64_t n = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            advice = FillText(Translate("{1} is not a number of bytes in decimal digits"), { quoted(value) });
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so that n never overflows. With n at 922337203685477580, the
        // digit 7 gives the limit (9223372036854775807 - 7) / 10 = 922337203685477580 and passes,
        // reaching kMaxSize exactly; the digit 8 gives 922337203685477579 and is refused.
        if (n > (kMaxSize - digit) / 10) {
            advice = FillText(Translate("{1} is larger than any file, which holds at most 9223372036854775807 bytes"),
                { quoted(value) });
            return false;
        }
        n = n * 10 + digit;
    }
    // Written only on success; a refused value leaves the caller's size as it was. Leading zeros
    // are accepted, so 0010 reads as 10.
    size = n;
    return true;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects a value that FromHex has refused, which leaves two causes: a character that is no
// hexadecimal digit, or a wrong length. The character is looked for first, so a short value with a
// stray letter is reported for the letter. Places count bytes from 1.
std::string digestProblem(std::string_view value)
{
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (hexValue(value[i]) < 0)
            return FillText(Translate("{1} at place {2} is not a hexadecimal digit"),
                { quoted(value.substr(i, 1)), std::to_string(i + 1) });
    }
    return FillText(
        TranslatePlural("this one has {1} digit", "this one has {1} digits", static_cast<std::int64_t>(value.size())),
        { std::to_string(value.size()) });
}

} // namespace

bool IsDigestLine(std::string_view line) noexcept
{
    const std::size_t i = skipBlanks(line, 0);
    // On a line of blanks i equals the line's size, which compare accepts as a position: it finds
    // nothing equal and does not throw, as this noexcept function needs.
    if (line.compare(i, kOpen.size(), kOpen) != 0)
        return false;
    const std::size_t target = i + kOpen.size();
    if (!startsIgnoringCase(line.substr(target), kTarget))
        return false;
    const std::size_t after = target + kTarget.size();
    // The target must end here, so that a longer word such as tessarinx is not taken for it. The
    // size is tested first because line[after] does not exist at the line's end.
    return after == line.size() || blank(line[after]) || line[after] == '?';
}

DigestLineReading Read(std::string_view line)
{
    DigestLineReading reading;
    // Returns a copy of reading with its expectations emptied, so a caller that returns it ends
    // Read with nothing left to check.
    const auto malformed = [&reading](std::string advice) {
        reading.expected = {};
        reading.note = NoteKind::DigestMalformed;
        reading.advice = std::move(advice);
        return reading;
    };
    const std::size_t bodyStart = skipBlanks(line, 0) + kOpen.size() + kTarget.size();
    // As in XML, the first "?>" ends the instruction, inside quotes too.
    const std::size_t close = line.find(kClose, bodyStart);
    if (close == std::string_view::npos)
        return malformed(Translate("it does not end with ?>"));
    // Blanks may follow the closing mark; any other byte makes skipBlanks stop short of the line's
    // end.
    if (skipBlanks(line, close + kClose.size()) != line.size())
        return malformed(Translate("text follows the closing ?>"));

    std::vector<Attribute> attributes;
    std::string advice;
    if (!splitAttributes(line.substr(bodyStart, close - bodyStart), attributes, advice))
        return malformed(std::move(advice));
    if (attributes.empty())
        return malformed(Translate("it gives neither size nor sha256"));
    // Runs before any value is read, so that neither of two values wins by its position. It covers
    // unknown names as well, and size beside SIZE counts as a repeat, reported in lower case.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (sameIgnoringCase(attributes[i].name, attributes[j].name)) {
                std::string name(attributes[i].name);
                for (char &c : name)
                    c = lower(c);
                return malformed(FillText(Translate("{1} is given twice"), { name }));
            }
        }
    }

    // Keeps the first problem in the order of the line and drops later ones; the loop still goes
    // on, so good attributes after a bad one are taken.
    const auto problem = [&reading](NoteKind kind, std::string text) {
        if (!reading.note) {
            reading.note = kind;
            reading.advice = std::move(text);
        }
    };
    for (const Attribute &attribute : attributes) {
        if (equalsIgnoringCase(attribute.name, kSize)) {
            std::uint64_t size = 0;
            if (readSize(attribute.value, size, advice))
                reading.expected.size = size;
            else
                problem(NoteKind::DigestBadSize, advice);
        } else if (equalsIgnoringCase(attribute.name, kSha256)) {
            if (const std::optional<Sha256Digest> digest = FromHex(attribute.value))
                reading.expected.sha256 = *digest;
            else
                problem(NoteKind::DigestBadDigest, digestProblem(attribute.value));
        } else if (namesAlgorithm(attribute.name)) {
            // Reached only after the exact test for sha256, which the family "sha" would match
            // too. So sha512 and sha-256 come here, and sha256 does not.
            problem(NoteKind::DigestUnknownAlgorithm, std::string(attribute.name));
        } else {
            problem(NoteKind::DigestUnknownAttribute, std::string(attribute.name));
        }
    }
    return reading;
}

std::string Write(const ExpectedContent &expected)
{
    // An instruction without attributes would be refused by Read as malformed, so no line is
    // written at all.
    if (expected.empty())
        return {};
    std::string line(kOpen);
    line.append(kTarget);
    if (expected.size)
        line.append(" size='").append(std::to_string(*expected.size)).append("'");
    if (expected.sha256)
        line.append(" sha256='").append(Hex(*expected.sha256)).append("'");
    line.append(kClose);
    return line;
}

std::string Hex(const Sha256Digest &digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // The high half of the byte goes first: 0x3a becomes "3", then "a". FromHex relies on the
        // same order.
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

std::optional<Sha256Digest> FromHex(std::string_view hex) noexcept
{
    Sha256Digest digest {};
    // The exact length is required before the loop, which keeps 2 * i + 1 inside hex and leaves no
    // digits unread.
    if (hex.size() != digest.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        const int high = hexValue(hex[2 * i]);
        const int low = hexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The digits a and 5 give 10 * 16 + 5 = 165, which is 0xa5; two valid digits never exceed
        // 255.
        digest[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return digest;
}

} // namespace tessarin::DigestLine
