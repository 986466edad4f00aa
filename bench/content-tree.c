/* Writes the content benchmark's tree: files of random bytes in folders
 * d001, d002, ... below ROOT, the same tree on every run (sizes, places and
 * bytes all come from one fixed seed).
 *
 *   content-tree [--scale F] ROOT
 *
 * At scale 1: 20,000 files in 300 folders, 4.03 GiB: 17,700 files of 1 to
 * 64 KiB and 2,294 of 64 KiB to 4 MiB (both drawn evenly on a log scale, as
 * installed programs hold many small files and few large ones), and six of
 * 100 to 400 MiB: 400 MiB and five others evenly spaced below it, down to
 * what makes the whole tree 4.03 GiB. --scale F (0 < F <= 1) takes F of every
 * class's files (at least one each), F of the folders and F of the total and
 * of the large files' sizes, for a quick try.
 *
 * Prints one line per large file ("LARGE d017/f0042.bin") on stdout, so that
 * a script can make the tree without them, and the totals on stderr. The
 * digests are not made here: the manifest comes from other tools' output.
 * ROOT must not exist yet.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define KIB 1024ull
#define MIB (1024ull * KIB)
#define GIB (1024ull * MIB)

/* splitmix64: small, fast, and the same on every machine. */
static uint64_t next(uint64_t *state)
{
    uint64_t z = (*state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

static double unit(uint64_t *state)
{
    return (double)(next(state) >> 11) / 9007199254740992.0;
}

static uint64_t logUniform(uint64_t *state, uint64_t low, uint64_t high)
{
    return (uint64_t)exp(log((double)low) + unit(state) * (log((double)high) - log((double)low)));
}

struct file {
    uint64_t size;
    unsigned folder;
    int large;
};

static void fail(const char *what, const char *path)
{
    fprintf(stderr, "content-tree: %s %s: %s\n", what, path, strerror(errno));
    exit(1);
}

static void writeFile(const char *path, uint64_t size, uint64_t seed)
{
    static uint64_t block[(1 << 20) / sizeof(uint64_t)];
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        fail("cannot create", path);
    uint64_t state = seed;
    while (size > 0) {
        for (size_t i = 0; i < sizeof block / sizeof block[0]; ++i)
            block[i] = next(&state);
        size_t chunk = size < sizeof block ? (size_t)size : sizeof block;
        for (size_t done = 0; done < chunk;) {
            ssize_t n = write(fd, (const char *)block + done, chunk - done);
            if (n < 0)
                fail("cannot write", path);
            done += (size_t)n;
        }
        size -= chunk;
    }
    if (close(fd) != 0)
        fail("cannot write", path);
}

int main(int argc, char **argv)
{
    double scale = 1.0;
    const char *root = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
            char *end;
            scale = strtod(argv[++i], &end);
            if (*end != '\0' || !(scale > 0.0 && scale <= 1.0)) {
                fprintf(stderr, "content-tree: --scale needs a number above 0 and at most 1, got '%s'\n", argv[i]);
                return 2;
            }
        } else if (argv[i][0] == '-' || root != NULL) {
            fprintf(stderr, "usage: content-tree [--scale F] ROOT\n");
            return 2;
        } else {
            root = argv[i];
        }
    }
    if (root == NULL) {
        fprintf(stderr, "usage: content-tree [--scale F] ROOT\n");
        return 2;
    }

#define SCALED(n) ((unsigned)((n)*scale + 0.5) > 0 ? (unsigned)((n)*scale + 0.5) : 1u)
    const unsigned folders = SCALED(300), small = SCALED(17700), medium = SCALED(2294), large = 6;
    const unsigned count = small + medium + large;
    struct file *files = calloc(count, sizeof *files);
    if (files == NULL)
        return 1;

    uint64_t state = 20270102;
    uint64_t rest = 0;
    for (unsigned i = 0; i < small; ++i)
        rest += files[i].size = logUniform(&state, 1 * KIB, 64 * KIB);
    for (unsigned i = small; i < small + medium; ++i)
        rest += files[i].size = logUniform(&state, 64 * KIB, 4 * MIB);
    /* Six sizes evenly spaced from the largest down to whatever makes the
     * total (167 MiB at scale 1). */
    const uint64_t total = (uint64_t)(4.03 * (double)GIB * scale);
    const uint64_t largest = (uint64_t)(400.0 * (double)MIB * scale);
    const uint64_t needed = total > rest ? total - rest : 0;
    uint64_t lowest = needed / 3 > largest ? needed / 3 - largest : 0;
    if (scale == 1.0 && (lowest < 100 * MIB || lowest > largest)) {
        fprintf(
            stderr, "content-tree: the drawn sizes leave %llu bytes for the large files\n", (unsigned long long)needed);
        return 1;
    }
    if (lowest > largest)
        lowest = largest;
    if (lowest == 0)
        lowest = 1;
    for (unsigned k = 0; k < large; ++k) {
        struct file *f = &files[small + medium + k];
        f->size = largest - (largest - lowest) * k / (large - 1);
        f->large = 1;
    }
    /* Shuffled into folders, so that listing order says nothing of size. */
    for (unsigned i = count - 1; i > 0; --i) {
        unsigned j = (unsigned)(next(&state) % (i + 1));
        struct file t = files[i];
        files[i] = files[j];
        files[j] = t;
    }
    for (unsigned i = 0; i < count; ++i)
        files[i].folder = i < folders ? i : (unsigned)(next(&state) % folders);

    if (mkdir(root, 0755) != 0)
        fail("cannot make", root);
    char path[4096];
    for (unsigned d = 0; d < folders; ++d) {
        snprintf(path, sizeof path, "%s/d%03u", root, d + 1);
        if (mkdir(path, 0755) != 0)
            fail("cannot make", path);
    }
    unsigned *inFolder = calloc(folders, sizeof *inFolder);
    uint64_t bytes = 0, largeBytes = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned d = files[i].folder;
        snprintf(path, sizeof path, "%s/d%03u/f%04u.bin", root, d + 1, ++inFolder[d]);
        writeFile(path, files[i].size, 0x5eed0000ull + i);
        bytes += files[i].size;
        if (files[i].large) {
            largeBytes += files[i].size;
            printf("LARGE d%03u/f%04u.bin %llu\n", d + 1, inFolder[d], (unsigned long long)files[i].size);
        }
    }
    fprintf(stderr, "content-tree: %u files in %u folders, %.2f GiB (%u large files, %.2f GiB)\n", count, folders,
        (double)bytes / (double)GIB, large, (double)largeBytes / (double)GIB);
    free(inFolder);
    free(files);
    return 0;
}
