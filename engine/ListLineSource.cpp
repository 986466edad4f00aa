#include "ListLineSource.h"

#include "LineParser.h"
#include "RootConfinement.h"

#include <string_view>

namespace tessarin {

namespace {

// The bytes of path before its name.
std::string_view folderOf(const std::string &path)
{
    const std::size_t cut = path.find_last_of("\\/");
    return std::string_view(path).substr(0, cut == std::string::npos ? 0 : cut);
}

// The list's steps for the ring: each line's path, and the runs of lines in
// one folder, each told to the hints once its length is known or its first
// line goes to its check, whichever comes first.
class ListReading {
public:
    using Line = ListLine;

    ListReading(
        TextStream &stream, const ListPaths *forms, const std::string &filePath, bool confined, ReadAheadHints *hints)
        : m_stream(&stream)
        , m_forms(forms)
        , m_filePath(&filePath)
        , m_confined(confined)
        , m_hints(hints)
    {
    }

    bool Read(ListLine &next, bool /*ahead*/)
    {
        next.error = nullptr;
        next.startsRun = false;
        next.refused = false;
        try {
            if (!m_stream->ReadLine(next.text))
                return false;
        } catch (...) {
            next.error = std::current_exception();
            return true;
        }
        next.blank = IsBlankLine(next.text);
        if (next.blank)
            return true;
        const std::string_view below = m_forms != nullptr ? m_forms->BelowRoot(next.text, next.outside) : next.text;
        next.path.assign(*m_filePath).append(below);
        // Refused before its folder is named to the hints.
        next.refused = m_confined && ReachesOutside(below);
        if (next.refused)
            return true;
        const std::string_view folder = folderOf(next.path);
        if (m_run.lines > 0 && folder == m_run.folder) {
            ++m_run.lines;
        } else {
            tell();
            m_run.folder.assign(folder);
            m_run.lines = 1;
            m_run.first = &next;
            m_run.told = false;
            next.startsRun = true;
        }
        return true;
    }
    static bool Ends(const ListLine &line) { return line.error != nullptr; }
    bool Ready() const { return m_stream->LineBuffered() || m_stream->NeverWaitsForInput(); }
    void AtHead(ListLine &line)
    {
        if (line.startsRun && m_run.first == &line)
            tell();
    }

private:
    void tell()
    {
        if (!m_run.told && m_run.lines > 0 && m_hints != nullptr)
            m_hints->ProbesAhead(m_run.folder, m_run.lines);
        m_run.told = true;
    }

    TextStream *m_stream;
    const ListPaths *m_forms;
    const std::string *m_filePath;
    bool m_confined;
    ReadAheadHints *m_hints;
    struct Run {
        std::string folder;
        std::size_t lines = 0;
        const ListLine *first = nullptr; // in the ring
        bool told = true;
    } m_run;
};

} // namespace

std::unique_ptr<LineSource<ListLine>> ReadListLines(
    TextStream &stream, const ListPaths *forms, const std::string &filePath, bool confined, ReadAheadHints *hints)
{
    return std::make_unique<LineRing<ListReading>>(
        ListReading(stream, forms, filePath, confined, hints), Tuning::kLinesAhead);
}

} // namespace tessarin
