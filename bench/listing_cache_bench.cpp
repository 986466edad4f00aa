// Times the check run with one probe per file against the run answered from
// folder listings, beside the floor (one stat call per file line and one
// listing per counted folder, nothing else), over trees it builds itself.
//
//   listing_cache_bench [--dir DIR] [--reps N] [--shapes a,b,c,d,...]
//   listing_cache_bench --dir DIR --shapes a --only one-probe|listings|floor
//
// --only makes a single timed-free pass of one path over trees already built
// in DIR, for counting system calls with strace -c -f.
#include "CheckEngine.h"
#include "PosixServices.h"
#include "ResultGrid.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Keeps no rows: only what the ledger needs to go on.
class NullGrid final : public tessarin::ResultGrid {
public:
    // The row count is the one value kept, so that a caller that sets it can read it back. The
    // other calls are dropped, which keeps the cost of storing cells out of the timings.
    std::int64_t Rows() const override { return m_rows; }
    void SetRows(std::int64_t rows) override { m_rows = rows; }
    void SetRow(std::int64_t) override { }
    void SetCol(std::int32_t) override { }
    void SetRowHeight(std::int64_t, std::int32_t) override { }
    void SetColWidth(std::int32_t, std::int32_t) override { }
    void SetText(const std::string &) override { }
    void SetCellBackColor(std::uint32_t) override { }

private:
    std::int64_t m_rows = 2;
};

// One workload. The tree depends only on the two folder and file figures, while the manifest also
// depends on the probes and on counted. The label is used only in the printed table.
struct Shape {
    // Also the value matched by --shapes and part of the manifest's file name, so two shapes must
    // not share one.
    std::string id;
    std::string label;
    int folders;
    int filesPerFolder;
    // May exceed filesPerFolder, in which case the same file is named by several lines.
    int probesPerFolder; // file lines per folder, spread over its files
    // Adds one check per folder to the expected total, and one listing per folder to the floor.
    bool counted; // a count on each folder line
};

// Shapes with equal folder and file figures use the same tree on disk: a, b and k2 to k1024 all
// run over tree-300x108, so only the first of them pays for building it.
const std::vector<Shape> kShapes = {
    { "a", "(a) 300 folders x 108 files, count lines", 300, 108, 108, true },
    { "b", "(b) the same files, no count lines", 300, 108, 108, false },
    { "c", "(c) one folder of 100,000 files, 10 probes", 1, 100000, 10, false },
    { "c-all", "(c') the same folder, every file probed once", 1, 100000, 100000, false },
    { "d", "(d) 3,000 folders of 10 files, one probe each", 3000, 10, 1, false },
    // The threshold sweep: folders of 108 files, no counts, k probes each.
    { "k2", "108-file folders x 300, 2 probes each", 300, 108, 2, false },
    { "k4", "108-file folders x 300, 4 probes each", 300, 108, 4, false },
    { "k8", "108-file folders x 300, 8 probes each", 300, 108, 8, false },
    { "k16", "108-file folders x 300, 16 probes each", 300, 108, 16, false },
    { "k32", "108-file folders x 300, 32 probes each", 300, 108, 32, false },
    { "k64", "108-file folders x 300, 64 probes each", 300, 108, 64, false },
    { "k128", "108-file folders x 300, 128 probes each", 300, 108, 128, false },
    { "k512", "108-file folders x 300, 512 probes each", 300, 108, 512, false },
    { "k1024", "108-file folders x 300, 1024 probes each", 300, 108, 1024, false },
    { "k10-10", "10-file folders x 3,000, all 10 probed", 3000, 10, 10, false },
};

// The tree, the manifest and the floor all take folder names from here, so they agree by
// construction. Index 7 gives component_0007. A changed format does not reach trees already marked
// complete in DIR.
std::string folderName(int i)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "component_%04d", i);
    return buffer;
}

// Padded to six digits, so 99999 gives module_099999.dll and the names of the largest folder all
// have the same length.
std::string fileName(int i)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "module_%06d.dll", i);
    return buffer;
}

// The files of a tree: one tree per (folders, files) pair, shared by shapes.
fs::path treeOf(const fs::path &dir, const Shape &shape)
{
    return dir / ("tree-" + std::to_string(shape.folders) + "x" + std::to_string(shape.filesPerFolder));
}

// Builds a tree once and reuses it in later runs, since creating 100,000 files takes far longer
// than checking them.
void buildTree(const fs::path &root, const Shape &shape)
{
    // The marker is written last, so its presence means that every folder and file was created. It
    // lies beside the folders, not in one, and so does not alter any folder's file count.
    if (fs::exists(root / "complete"))
        return;
    fs::create_directories(root);
    for (int f = 0; f < shape.folders; ++f) {
        const fs::path folder = root / folderName(f);
        fs::create_directories(folder);
        for (int i = 0; i < shape.filesPerFolder; ++i) {
            // Without O_EXCL a file left by an interrupted build is simply opened again, so a
            // rerun picks up a half-built tree. The files stay empty, as the floor looks only at
            // their type.
            const int fd = ::open((folder / fileName(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) {
                std::perror("create");
                std::exit(2);
            }
            ::close(fd);
        }
    }
    // The temporary stream creates the marker and closes it by the end of this statement.
    std::ofstream(root / "complete") << "";
}

// The probed files of a folder, spread evenly over its files.
std::vector<int> probedFiles(const Shape &shape)
{
    // Probe p maps to p * files / probes, rounded down. Ten probes over 100,000 files give 0,
    // 10000, up to 90000; 512 probes over 108 files give 0 for the first five and then 1. The
    // product is taken in long long because 99,999 * 100,000 does not fit a 32-bit int.
    std::vector<int> files;
    for (int p = 0; p < shape.probesPerFolder; ++p)
        files.push_back(static_cast<int>(static_cast<long long>(p) * shape.filesPerFolder / shape.probesPerFolder));
    return files;
}

// Written afresh for each measured shape, unlike the tree, so a change to a shape's probes takes
// effect without clearing DIR.
fs::path writeManifest(const fs::path &dir, const Shape &shape)
{
    const fs::path path = dir / ("manifest-" + shape.id + ".xml");
    // Binary mode sends the CR LF line ends out exactly as spelled below.
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    const std::vector<int> files = probedFiles(shape);
    for (int f = 0; f < shape.folders; ++f) {
        // A folder line without a count has its name in double quotes.
        if (shape.counted)
            out << "<FolerName name='" << folderName(f) << "' count='" << shape.filesPerFolder << "'>\r\n";
        else
            out << "<FolerName name=\"" << folderName(f) << "\">\r\n";
        for (const int i : files)
            out << "<fileName>" << fileName(i) << "</fileName>\r\n";
        out << "</folerName>\r\n";
    }
    // The stream is flushed and closed as the function returns, before a caller can open the
    // manifest.
    return path;
}

// The floor: the system calls the checks cannot do without, and nothing else.
long long floorPass(const fs::path &root, const Shape &shape)
{
    // Worked out once per pass, because the same file indexes serve every folder.
    const std::vector<int> files = probedFiles(shape);
    long long found = 0;
    // Declared outside the loops so that its storage can be reused from one file to the next.
    std::string path;
    for (int f = 0; f < shape.folders; ++f) {
        const std::string folder = (root / folderName(f)).string();
        if (shape.counted) {
            DIR *dir = ::opendir(folder.c_str());
            if (dir != nullptr) {
                // Entries are counted as readdir gives them, with "." and ".." among them, so the
                // total is not a number of checks. It only gives the pass a result to print.
                while (::readdir(dir) != nullptr)
                    ++found;
                ::closedir(dir);
            }
        }
        for (const int i : files) {
            path = folder;
            path += '/';
            path += fileName(i);
            struct stat st { };
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                ++found;
        }
    }
    return found;
}

// What outlives a pass: the summary, to compare the two modes, and the counters, to fill the last
// columns of the table.
struct PathRun {
    std::string summary;
    tessarin::ListingCache::Counters counters;
};

// Set by --policy before the first pass and then left alone, so all passes of a run share one
// threshold.
tessarin::ListingCache::Policy g_policy = tessarin::ListingCache::Policy::Measured();

// Each pass builds its own grid, services and engine, so their set-up is part of the measured
// time. The engine is declared last because it is built from the other two and must be destroyed
// before them.
PathRun enginePass(const fs::path &root, const fs::path &manifest, tessarin::posix::ProbeMode mode)
{
    NullGrid grid;
    tessarin::posix::PosixServices services(mode, g_policy);
    tessarin::CheckEngine engine(grid, services.fileSystem(), services.search(), services.runMemory());
    PathRun run;
    run.summary = engine.Run(root.string(), manifest.string()).text;
    // Read after Run, when the counts are final, and before services goes out of scope.
    run.counters = services.cache().counters();
    return run;
}

// The steady clock is not moved by changes to the system time, so a difference cannot be negative.
double millisecondsOf(const std::function<void()> &pass)
{
    const Clock::time_point start = Clock::now();
    pass();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes a copy because it sorts. The list must not be empty, which the lower limit of 1 on reps
// ensures. Nine values give the fifth; four give the mean of the second and third.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Empty items are kept: "a," gives "a" and an empty string, and an empty text gives one empty
// item. An empty shape id then matches nothing and leads to the usage text.
std::vector<std::string> splitList(const std::string &text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// Returns the exit status, so that main can leave with a plain return of this call.
int usage()
{
    std::fputs("usage: listing_cache_bench [--dir DIR] [--reps N] [--shapes a,b,c,c-all,d,k2,...] "
               "[--policy PROBES,BYTES-PER-PROBE] [--only one-probe|listings|floor]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    fs::path dir = fs::temp_directory_path() / "tessarin-listing-bench";
    int reps = 9;
    // The threshold sweep and k10-10 run only when named or through "all".
    std::vector<std::string> wanted = { "a", "b", "c", "c-all", "d" };
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an option in last place is refused here and each
        // argv[++i] below stays in range.
        if (i + 1 >= argc)
            return usage();
        if (arg == "--dir")
            dir = argv[++i];
        else if (arg == "--reps")
            reps = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--shapes")
            wanted = splitList(argv[++i]);
        else if (arg == "--only")
            only = argv[++i];
        else if (arg == "--policy") {
            // PROBES,BYTES-PER-PROBE: the threshold's two figures, to measure others.
            const std::vector<std::string> figures = splitList(argv[++i]);
            // Only these two fields are replaced; whatever else the policy holds keeps its
            // measured value.
            if (figures.size() != 2)
                return usage();
            g_policy.probesBeforeListing = static_cast<std::uint32_t>(std::atoi(figures[0].c_str()));
            g_policy.bytesPerProbe = static_cast<std::uint32_t>(std::atoi(figures[1].c_str()));
        } else
            return usage();
    }
    // "all" counts only when it stands alone; in a longer list it is looked up as a shape id and
    // refused.
    if (wanted.size() == 1 && wanted[0] == "all") {
        wanted.clear();
        for (const Shape &shape : kShapes)
            wanted.push_back(shape.id);
    }
    std::vector<Shape> shapes;
    // Order and repeats are kept as given. An unknown id ends the run before anything is created
    // on disk.
    for (const std::string &id : wanted) {
        const auto it = std::find_if(kShapes.begin(), kShapes.end(), [&](const Shape &s) { return s.id == id; });
        if (it == kShapes.end())
            return usage();
        shapes.push_back(*it);
    }
    fs::create_directories(dir);

    if (!only.empty()) {
        for (const Shape &shape : shapes) {
            const fs::path root = treeOf(dir, shape);
            const fs::path manifest = dir / ("manifest-" + shape.id + ".xml");
            // Trees are not built in this mode, because the calls that create them would be
            // counted along with the pass.
            if (!fs::exists(root / "complete") || !fs::exists(manifest)) {
                std::fprintf(stderr, "build the trees first: listing_cache_bench --dir %s --reps 1\n", dir.c_str());
                return 2;
            }
            if (only == "floor")
                std::printf("%s floor: %lld\n", shape.id.c_str(), floorPass(root, shape));
            else if (only == "one-probe" || only == "listings")
                std::printf("%s %s: %s\n", shape.id.c_str(), only.c_str(),
                    enginePass(root, manifest,
                        only == "listings" ? tessarin::posix::ProbeMode::FromListings
                                           : tessarin::posix::ProbeMode::OneProbe)
                        .summary.c_str());
            else
                return usage();
        }
        return 0;
    }

    std::printf("| shape | checks | floor ms | one-probe ms | listings ms | listings / one-probe | listings / floor "
                "| stat calls one-probe -> listings | listings made |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const Shape &shape : shapes) {
        const fs::path root = treeOf(dir, shape);
        buildTree(root, shape);
        const fs::path manifest = writeManifest(dir, shape);
        // Warm the caches once, and check that both paths agree.
        const PathRun one = enginePass(root, manifest, tessarin::posix::ProbeMode::OneProbe);
        // These two untimed passes also supply the counters for the table, so the call counts come
        // from a single run and not from the sum of the repetitions.
        const PathRun listed = enginePass(root, manifest, tessarin::posix::ProbeMode::FromListings);
        // Shape a gives 300 * (108 + 1) = 32,700 checks; shape b, without counts, gives 32,400.
        const long long checks
            = static_cast<long long>(shape.folders) * (shape.probesPerFolder + (shape.counted ? 1 : 0));
        // Timings mean little if the modes do different work, so the summaries must be equal,
        // contain the expected number of checks and hold no carriage return. Otherwise the run
        // stops with status 1, apart from the 2 used for bad arguments.
        if (one.summary != listed.summary || one.summary.find(std::to_string(checks)) == std::string::npos
            || one.summary.find('\r') != std::string::npos) {
            std::fprintf(stderr, "%s: the paths disagree or found errors: \"%s\" / \"%s\"\n", shape.id.c_str(),
                one.summary.c_str(), listed.summary.c_str());
            return 1;
        }
        floorPass(root, shape);
        std::vector<double> floorMs, oneMs, listedMs;
        for (int r = 0; r < reps; ++r) {
            // Rotate the order so that no path always runs right after another.
            const int order = r % 3;
            // Round 0 runs floor, one-probe, listings; round 1 starts with one-probe and round 2
            // with listings. With the default nine rounds each path goes first three times.
            for (int k = 0; k < 3; ++k) {
                switch ((order + k) % 3) {
                case 0:
                    floorMs.push_back(millisecondsOf([&] { floorPass(root, shape); }));
                    break;
                case 1:
                    oneMs.push_back(
                        millisecondsOf([&] { enginePass(root, manifest, tessarin::posix::ProbeMode::OneProbe); }));
                    break;
                case 2:
                    listedMs.push_back(
                        millisecondsOf([&] { enginePass(root, manifest, tessarin::posix::ProbeMode::FromListings); }));
                    break;
                }
            }
        }
        // Derived from the shape, one call per file line, whereas the figure printed after the
        // arrow is counted by the cache.
        const long long oneProbeStats = static_cast<long long>(shape.folders) * shape.probesPerFolder;
        const double f = median(floorMs), o = median(oneMs), l = median(listedMs);
        // The values must follow the column order of the heading printed above. A ratio below 1
        // means that the listings run was the faster.
        std::printf("| %s | %lld | %.2f | %.2f | %.2f | %.2f | %.2f | %lld -> %llu | %llu |\n", shape.label.c_str(),
            checks, f, o, l, l / o, l / f, oneProbeStats, static_cast<unsigned long long>(listed.counters.statCalls),
            static_cast<unsigned long long>(listed.counters.listings));
        // Shows each finished row at once even when output goes to a file or pipe, as a large
        // shape can take long.
        std::fflush(stdout);
    }
    return 0;
}
