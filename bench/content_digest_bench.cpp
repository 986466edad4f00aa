// The digest service on one thread: GB/s over one file at each buffer size,
// warm (the file's pages in memory) or cold (evicted before every pass, as
// vmtouch -e does), against which `openssl speed -evp sha256` is the bound.
//
//   content_digest_bench FILE [--cold] [--reps N] [--buffers 64,256,1024 (KiB)]
//
// With --tree, the content checks of every file below DIR on one thread a
// core, as a run makes them: time, rate and peak memory, warm or cold (the
// tree evicted with vmtouch -e before each pass).
//
//   content_digest_bench --tree DIR [--cold] [--reps N] [--threads N]
#include "ContentChecks.h"
#include "ContentDigest.h"
#include "Platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Drops one file's pages from the page cache. The sync comes first because POSIX_FADV_DONTNEED
// leaves dirty pages in place, so a file just written would otherwise stay partly warm. False when
// the open, the sync or the advice fails.
bool evict(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return done;
}

// Turns a comma-separated list of KiB into bytes, in the order given: "64,256" becomes 65536 and
// 262144. An item that does not start with a number makes std::stoul throw, which nothing here
// catches; an empty text gives an empty list.
std::vector<std::size_t> parseSizes(const char *text)
{
    std::vector<std::size_t> sizes;
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ','))
        sizes.push_back(std::stoul(item) * 1024);
    return sizes;
}

// The kernel's high-water mark for the whole process. It never falls, so a later reading includes
// every earlier peak.
long peakKiB()
{
    struct rusage usage { };
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Works in two phases: an untimed walk digests each regular file to build the job list, then every
// pass checks that same list against the clock. Returns 1 as soon as a file cannot be digested or
// vmtouch fails.
int runTree(const std::string &root, bool cold, int reps, unsigned threads)
{
    const auto service = tessarin::MakeContentDigest();
    const std::atomic<bool> stop { false };
    std::vector<std::byte> buffer(service->BufferBytes());
    // The manifest's digests, made once on one thread.
    std::vector<tessarin::ContentJob> jobs;
    std::uint64_t bytes = 0;
    std::uint64_t largest = 0;
    // Reading each file here also brings it into the page cache, which is what warm passes start
    // from, as far as memory holds the tree.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string path = entry.path().string();
        const tessarin::FileDigest found = service->Digest(path, {}, buffer, stop);
        if (found.outcome != tessarin::FileDigest::Outcome::Digested)
            return 1;
        // The job's number is the list's size before the push, so jobs count from 0 in walk order.
        jobs.push_back({ jobs.size(), path, { found.size, found.sha256 } });
        bytes += found.size;
        largest = std::max(largest, found.size);
    }
    std::printf("# %s: %zu files, %.2f GiB, the largest %.0f MiB; %s, %u threads\n", root.c_str(), jobs.size(),
        static_cast<double>(bytes) / (1 << 30), static_cast<double>(largest) / (1 << 20), cold ? "cold" : "warm",
        threads == 0 ? tessarin::ContentChecks::DefaultThreads() : threads);
    // Taken after the walk, so that growth beyond it belongs to the passes.
    const long before = peakKiB();
    for (int r = 0; r < reps; ++r) {
        if (cold && std::system(("vmtouch -eq '" + root + "'").c_str()) != 0)
            return 1;
        const auto start = Clock::now();
        // Built anew for each pass and inside the timed span, so its setup counts towards the
        // seconds.
        tessarin::ContentChecks checks(*service, jobs, { threads, {} });
        std::size_t failed = 0;
        // Draining the results until none is left is what waits for the pass to end; only then is
        // the clock read.
        while (const auto result = checks.Next())
            failed += result->kind != tessarin::ContentResult::Kind::Ok ? 1 : 0;
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("pass %d: %.3f s, %.2f GB/s, %zu not OK\n", r + 1, seconds,
            static_cast<double>(bytes) / seconds / 1e9, failed);
    }
    std::printf("peak RSS %.1f MB (%.1f MB before the passes: the jobs list)\n", peakKiB() / 1024.0, before / 1024.0);
    return 0;
}

} // namespace

// --tree is recognised only as the first argument and with a directory after it. In both modes an
// unknown option, or one lacking its value, is skipped silently.
int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--tree") == 0) {
        bool cold = false;
        int reps = 3;
        // 0 stands for the default thread count; a negative or non-numeric --threads ends up here
        // too.
        unsigned threads = 0;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--cold") == 0)
                cold = true;
            else if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
                reps = std::max(1, std::atoi(argv[++i]));
            else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
                threads = static_cast<unsigned>(std::max(0, std::atoi(argv[++i])));
        }
        return runTree(argv[2], cold, reps, threads);
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--cold] [--reps N] [--buffers KiB,KiB,...]\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    bool cold = false;
    int reps = 5;
    std::vector<std::size_t> sizes = parseSizes("16,64,128,256,512,1024,4096");
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cold") == 0)
            cold = true;
        else if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
            reps = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--buffers") == 0 && i + 1 < argc)
            sizes = parseSizes(argv[++i]);
    }
    const auto service = tessarin::MakeContentDigest();
    const std::atomic<bool> stop { false };
    std::printf("# %s, %s, best and median of %d passes; the service's buffer: %zu KiB\n", path.c_str(),
        cold ? "cold" : "warm", reps, service->BufferBytes() / 1024);
    std::printf("%-12s %10s %10s\n", "buffer KiB", "best GB/s", "median");
    // One pass first, so that a warm run starts warm.
    std::vector<std::byte> buffer(service->BufferBytes());
    (void)service->Digest(path, {}, buffer, stop);
    for (const std::size_t size : sizes) {
        // Resizing and filling happen before the clock starts, so touching new memory is not
        // timed.
        buffer.assign(size, std::byte {});
        std::vector<double> rates;
        for (int r = 0; r < reps; ++r) {
            // Evicted before each pass, since the previous one has just read the file back in.
            if (cold && !evict(path)) {
                std::perror("evict");
                return 1;
            }
            const auto start = Clock::now();
            const tessarin::FileDigest found = service->Digest(path, {}, buffer, stop);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (found.outcome != tessarin::FileDigest::Outcome::Digested) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), tessarin::DescribeReason(found.failure).c_str());
                return 1;
            }
            rates.push_back(static_cast<double>(found.size) / seconds / 1e9);
        }
        // Ascending, so the last rate is the best. For an even count the median is the upper
        // middle one: of 4 passes, the third slowest. At least one pass is guaranteed by the clamp
        // on --reps.
        std::sort(rates.begin(), rates.end());
        std::printf("%-12zu %10.2f %10.2f\n", size / 1024, rates.back(), rates[rates.size() / 2]);
    }
    return 0;
}
