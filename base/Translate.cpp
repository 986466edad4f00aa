/*
 * Looks up English texts in the source named by one process-wide setting: the code itself, the
 * compiled catalogue or the system's. Compiled entries are UTF-8 and go through Utf8ToLocale,
 * while the system's texts are returned as they come. A text with no compiled entry falls back to
 * the English. Choose the language before looking texts up, since strings already returned do not
 * change with it.
 */
#include "Translate.h"

#include "LocaleEncoding.h"
#include "TranslateCatalogue.h"

#include <atomic>
#include <cstring>

namespace tessarin::catalogue {

// msgfmt's output for po/zh_CN.po, compiled in at build time.
extern const unsigned char kChineseMo[];
extern const std::size_t kChineseMoSize;

namespace {

// Relaxed order is enough: the value guards no other data, and the compiled table is built by a
// static that the language initialises once for all threads.
std::atomic<Source> g_source { Source::Written };

// A GNU .mo file: a header, then two tables of (length, offset) pairs, the
// English texts sorted and their translations in the same order. A text that
// counts is held as "singular\0plural", its translation as its forms one after
// another, each ended by NUL.
class MoTable {
public:
    MoTable(const unsigned char *bytes, std::size_t size)
        : m_bytes(bytes)
        , m_size(size)
    {
        // The header's seven words take 28 bytes. The magic number is read as little-endian, so a
        // file in the other byte order is turned down too; m_count then stays 0 and every lookup
        // finds nothing.
        if (size < 28 || word(0) != 0x950412DEU)
            return;
        m_count = word(8);
        m_originals = word(12);
        m_translations = word(16);
        // The sums are made in 64 bits: with a count of 0x20000000, eight times the count would
        // wrap to 0 in 32 bits and pass. A table reaching beyond the file empties the catalogue.
        if (m_originals + 8ULL * m_count > size || m_translations + 8ULL * m_count > size)
            m_count = 0;
    }

    std::optional<std::string_view> Find(std::string_view english) const
    {
        // The range is [low, high). With three entries the middle is 1, then 0 or 2, and an absent
        // text ends with low == high. This needs the entries sorted by unsigned byte, the order
        // string_view compares in.
        std::uint32_t low = 0;
        std::uint32_t high = m_count;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            // A counting entry's key goes on with NUL and the plural, so only the singular is
            // compared.
            const std::string_view key = firstPart(text(m_originals, middle));
            if (key == english)
                return text(m_translations, middle);
            if (key < english)
                low = middle + 1;
            else
                high = middle;
        }
        return std::nullopt;
    }

private:
    std::uint32_t word(std::size_t at) const
    {
        return static_cast<std::uint32_t>(m_bytes[at]) | static_cast<std::uint32_t>(m_bytes[at + 1]) << 8U
            | static_cast<std::uint32_t>(m_bytes[at + 2]) << 16U | static_cast<std::uint32_t>(m_bytes[at + 3]) << 24U;
    }

    std::string_view text(std::uint32_t table, std::uint32_t index) const
    {
        const std::uint32_t length = word(table + 8ULL * index);
        const std::uint32_t offset = word(table + 8ULL * index + 4);
        if (static_cast<std::size_t>(offset) + length > m_size)
            return {};
        return { reinterpret_cast<const char *>(m_bytes + offset), length };
    }

    static std::string_view firstPart(std::string_view text) { return text.substr(0, text.find('\0')); }

    const unsigned char *m_bytes;
    std::size_t m_size;
    std::uint32_t m_count = 0;
    std::uint32_t m_originals = 0;
    std::uint32_t m_translations = 0;
};

const MoTable &chineseTable()
{
    // Built at the first lookup. The views handed out point into kChineseMo itself, so they stay
    // valid while the program runs.
    static const MoTable table(kChineseMo, kChineseMoSize);
    return table;
}

} // namespace

std::optional<std::string_view> Chinese(std::string_view english)
{
    return chineseTable().Find(english);
}

std::optional<std::string_view> ChinesePlural(std::string_view singular, std::int64_t /*n*/)
{
    // Chinese has one form for every number.
    const auto found = chineseTable().Find(singular);
    if (!found)
        return std::nullopt;
    // Where the entry has no NUL, find gives npos and the whole text is kept.
    return found->substr(0, found->find('\0'));
}

void Use(Source source)
{
    g_source.store(source, std::memory_order_relaxed);
}

} // namespace tessarin::catalogue

namespace tessarin {

void UseTextLanguage(TextLanguage language)
{
    catalogue::Use(language == TextLanguage::Chinese ? catalogue::Source::Compiled : catalogue::Source::Written);
}

std::string Translate(const char *english)
{
    switch (catalogue::g_source.load(std::memory_order_relaxed)) {
    case catalogue::Source::Compiled:
        if (const auto found = catalogue::Chinese(english))
            return Utf8ToLocale(*found);
        break;
    case catalogue::Source::System:
        return catalogue::SystemText(english);
    case catalogue::Source::Written:
        break;
    }
    return english;
}

std::string TranslatePlural(const char *singular, const char *plural, std::int64_t n)
{
    switch (catalogue::g_source.load(std::memory_order_relaxed)) {
    case catalogue::Source::Compiled:
        if (const auto found = catalogue::ChinesePlural(singular, n))
            return Utf8ToLocale(*found);
        break;
    case catalogue::Source::System:
        return catalogue::SystemPlural(singular, plural, n);
    case catalogue::Source::Written:
        break;
    }
    // The English rule: 1 takes the singular, 0 and 2 the plural.
    return n == 1 ? singular : plural;
}

std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    // Only the pattern is scanned, so a value that itself holds "{1}" is put in as it stands.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "{N}" with N one digit from 1: the Nth value.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1'
            && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With two values, "{2}" gives index 1 and takes the second; "{3}" gives index 2,
            // fails here and is copied literally.
            if (index < values.size()) {
                text.append(*(values.begin() + index));
                // Together with the loop's own step this passes the three characters of "{N}".
                i += 2;
                continue;
            }
        }
        text.push_back(pattern[i]);
    }
    return text;
}

} // namespace tessarin
