#include "ManifestLineSource.h"

#include "CharText.h"
#include "LinesAhead.h"
#include "LocaleEncoding.h"

#include <exception>
#include <system_error>

namespace tessarin {

void ManifestParse::operator()(ParsedLine &line)
{
    if (m_firstLine) {
        m_firstLine = false;
        if (line.text.starts_with(kUtf8ByteOrderMark)) {
            line.text.erase(0, kUtf8ByteOrderMark.size());
            m_fromUtf8 = !LocaleIsUtf8() && NamesAreLocaleText();
            line.utf8Bom = m_fromUtf8;
        }
    }
    if (m_fromUtf8 && !IsAscii(line.text))
        line.text = Utf8ToLocale(line.text);
    if (m_confined)
        m_confinement.Before(m_currentFolder);
    try {
        LineParser::ParseLine(line, m_currentFolder, m_depth, m_filePath);
    } catch (...) {
        line.error = std::current_exception();
    }
    // Also for a line that ends the reading: the checks it asked come first.
    if (m_confined)
        m_confinement.After(line, m_currentFolder, m_filePath);
}

namespace {

// The manifest's steps for the ring: its lines are parsed as they are read,
// and the counts of those read ahead are named to the hints, so that their
// folders are listed meanwhile.
class ManifestReading {
public:
    using Line = ParsedLine;

    ManifestReading(TextStream &stream, ManifestParse &parse, ReadAheadHints *hints)
        : m_stream(&stream)
        , m_parse(&parse)
        , m_hints(hints)
    {
    }

    bool Read(ParsedLine &line, bool ahead)
    {
        line.Reset();
        try {
            if (!m_stream->ReadLine(line.text))
                return false;
        } catch (...) {
            line.readFailed = true;
            line.error = std::current_exception();
            return true;
        }
        (*m_parse)(line);
        if (ahead && line.count && m_hints != nullptr)
            m_hints->ListAhead(line.countPath);
        return true;
    }
    static bool Ends(const ParsedLine &line) { return line.error != nullptr; }
    // Only lines the stream holds already: reading ahead never waits for input nor fails.
    bool Ready() const { return m_stream->LineBuffered(); }
    static void AtHead(ParsedLine & /*line*/) { }

private:
    TextStream *m_stream;
    ManifestParse *m_parse;
    ReadAheadHints *m_hints;
};

} // namespace

std::unique_ptr<LineSource<ParsedLine>> ReadManifestLines(
    TextStream &stream, ManifestParse &parse, ReadAheadHints *hints)
{
    const bool listsAhead = hints != nullptr && hints->ListsAhead();
    if (listsAhead && stream.NeverWaitsForInput()) {
        try {
            return std::make_unique<LinesAhead>(
                stream, [&parse](ParsedLine &line) { parse(line); },
                [hints](const std::string &countPath) { return hints->ListAhead(countPath); });
        } catch (const std::system_error &) {
            // No thread to be had: the file is read here, as a pipe is.
        }
    }
    return std::make_unique<LineRing<ManifestReading>>(
        ManifestReading(stream, parse, hints), listsAhead ? Tuning::kLinesAhead : 0);
}

} // namespace tessarin
