/* The floor of the benchmark: the least work a checker of a manifest can do.
 *
 *   floor ROOT MANIFEST
 *
 * Reads the manifest that make-tree.sh writes, makes one stat call per file
 * line and one directory listing per folder line that carries a count, and
 * prints one "OK"/"ERROR" line per check, buffered, as tessarin-check does.
 * It understands only what make-tree.sh writes: folder lines with a name in
 * quotes and an optional count='N', folder-close lines and file lines.
 * Exit status: 0 all passed, 1 a check failed, 2 usage or unreadable manifest.
 */
#define _DEFAULT_SOURCE /* d_type in readdir */
#include "floor-manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static void record(int ok, const char *suffix)
{
    if (ok)
        ++okCount;
    else
        ++errorCount;
    fputs(ok ? "OK\t" : "ERROR\t", stdout);
    fputs(path + rootLength, stdout);
    fputs(suffix, stdout);
    fputc('\n', stdout);
}

/* Files in the folder at path: every entry that is not a folder, with a stat
 * call only where the listing gives no type or a link. */
static long countFiles(int *failed)
{
    DIR *dir = opendir(path);
    if (dir == NULL) {
        *failed = 1;
        return 0;
    }
    long files = 0;
    const struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        int isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            isFolder = fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isFolder)
            ++files;
    }
    closedir(dir);
    *failed = 0;
    return files;
}

static void folderLine(const char *line)
{
    const long expected = enterFolder(line, "floor");
    if (expected < 0)
        return;
    int failed = 0;
    const long files = countFiles(&failed);
    record(!failed && files == expected, failed ? "" : "(count)");
}

static void fileLine(const char *line, size_t length)
{
    const size_t saved = pathLength;
    if (length < 21 || !append(line + 10, length - 21)) {
        fprintf(stderr, "floor: bad file line: %s\n", line);
        exit(2);
    }
    struct stat st;
    record(stat(path, &st) == 0 && S_ISREG(st.st_mode), "");
    pathLength = saved;
    path[pathLength] = '\0';
}

int main(int argc, char **argv)
{
    const int status = readManifest(argc, argv, "floor", folderLine, fileLine, NULL);
    if (status != 0)
        return status;
    printf("%ld checks, %ld errors\n", okCount + errorCount, errorCount);
    if (fflush(stdout) != 0)
        return 2;
    return errorCount > 0 ? 1 : 0;
}
