/* The listing floor: a plain checker that answers file lines from listings.
 *
 *   listing-floor ROOT MANIFEST
 *
 * Reads the manifest that make-tree.sh writes; a folder line with a count
 * lists its folder once into a hash set of names (with a stat call only where
 * the listing gives no type or a link) and checks the count; a file line in a
 * listed folder is answered from the set, elsewhere by one stat call. It
 * writes the rows tessarin-check writes, in the same bytes, buffered.
 * It understands only what make-tree.sh writes: folder lines with a name in
 * quotes and an optional count='N', folder-close lines and file lines.
 * Exit status: 0 all passed, 1 a check failed, 2 usage or unreadable manifest.
 */
#define _DEFAULT_SOURCE /* d_type in readdir */
#include "floor-manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* The names of the folder last listed: one buffer, open addressing. */
static char *names;
static size_t namesLength, namesCapacity;
static uint32_t *slots; /* 0 empty, else offset + 1 of a name and its type byte */
static size_t slotMask;
static int listed; /* the folder at path is the one in the set */

static uint64_t hash(const char *s, size_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ (unsigned char)s[i]) * 1099511628211ull;
    return h;
}

static void record(int ok, const char *suffix)
{
    if (ok)
        ++okCount;
    else
        ++errorCount;
    fputs(ok ? "OK\t" : "ERROR\t", stdout);
    for (const char *c = path + rootLength; *c; ++c)
        putc_unlocked(*c == '/' ? '\\' : *c, stdout);
    fputs(suffix, stdout);
    putc_unlocked('\n', stdout);
}

static void addName(const char *name, int isFile)
{
    size_t n = strlen(name);
    if (namesLength + n + 2 > namesCapacity) {
        namesCapacity = (namesCapacity + n + 2) * 2;
        names = realloc(names, namesCapacity);
        if (names == NULL)
            exit(2);
    }
    memcpy(names + namesLength, name, n + 1);
    names[namesLength + n + 1] = (char)isFile;
    namesLength += n + 2;
}

static void seal(long count)
{
    size_t capacity = 16;
    while (capacity < (size_t)count * 2)
        capacity *= 2;
    free(slots);
    slots = calloc(capacity, sizeof *slots);
    slotMask = capacity - 1;
    for (size_t at = 0; at < namesLength;) {
        size_t n = strlen(names + at);
        size_t slot = hash(names + at, n) & slotMask;
        while (slots[slot] != 0)
            slot = (slot + 1) & slotMask;
        slots[slot] = (uint32_t)at + 1;
        at += n + 2;
    }
}

/* 1 a regular file by that name is listed, 0 not. */
static int lookUp(const char *name, size_t n)
{
    for (size_t slot = hash(name, n) & slotMask; slots[slot] != 0; slot = (slot + 1) & slotMask) {
        const char *held = names + slots[slot] - 1;
        if (strncmp(held, name, n) == 0 && held[n] == '\0')
            return held[n + 1];
    }
    return 0;
}

/* Lists the folder at path into the set; the files in it, or -1. */
static long listFolder(void)
{
    listed = 0;
    namesLength = 0;
    DIR *dir = opendir(path);
    if (dir == NULL)
        return -1;
    long files = 0, all = 0;
    const struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        int isFolder = entry->d_type == DT_DIR;
        int isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            int ok = fstatat(dirfd(dir), name, &st, 0) == 0;
            isFolder = ok && S_ISDIR(st.st_mode);
            isFile = ok && S_ISREG(st.st_mode);
        }
        if (!isFolder)
            ++files;
        addName(name, isFile);
        ++all;
    }
    closedir(dir);
    seal(all);
    listed = 1;
    return files;
}

static void folderLine(const char *line)
{
    listed = 0;
    const long expected = enterFolder(line, "listing-floor");
    if (expected < 0)
        return;
    const long files = listFolder();
    record(files == expected, "(文件个数)");
}

static void fileLine(const char *line, size_t length)
{
    const size_t saved = pathLength;
    if (length < 21 || !append(line + 10, length - 21)) {
        fprintf(stderr, "listing-floor: bad file line: %s\n", line);
        exit(2);
    }
    int ok;
    if (listed) {
        ok = lookUp(line + 10, length - 21);
    } else {
        struct stat st;
        ok = stat(path, &st) == 0 && S_ISREG(st.st_mode);
    }
    record(ok, "");
    pathLength = saved;
    path[pathLength] = '\0';
}

static void closeFolder(void)
{
    listed = 0;
}

int main(int argc, char **argv)
{
    const int status = readManifest(argc, argv, "listing-floor", folderLine, fileLine, closeFolder);
    free(names);
    free(slots);
    if (status != 0)
        return status;
    printf("共检查文件数为：%ld\n", okCount + errorCount);
    if (fflush(stdout) != 0)
        return 2;
    return errorCount > 0 ? 1 : 0;
}
