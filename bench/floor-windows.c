/* The floor of the Windows benchmark: the least work a checker of a manifest
 * can do on Windows.
 *
 *   floor-windows ROOT MANIFEST
 *
 * Reads the manifest that make-tree.sh writes and makes one FindFirstFileExW
 * listing (basic information, large fetch) per folder line that carries a
 * count; the count and each file line of that folder are answered from the
 * listing. Prints one "OK"/"ERROR" line per check with WriteFile in 64 KiB
 * blocks, as tessarin-check.exe does. It understands only what make-tree.sh
 * writes: ASCII names, counted folder lines, folder-close lines, file lines.
 * Exit status: 0 all passed, 1 a check failed, 2 usage or unreadable manifest.
 */
#include "floor-lines.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static wchar_t path[4096];
static size_t rootLength, pathLength;
static long okCount, errorCount;

static char out[1 << 16];
static size_t outLength;

static void flushOut(void)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out, (DWORD)outLength, &written, NULL);
    outLength = 0;
}

static void put(const char *text, size_t length)
{
    if (outLength + length > sizeof out)
        flushOut();
    memcpy(out + outLength, text, length);
    outLength += length;
}

static void record(int ok, const char *suffix)
{
    char narrow[4096];
    size_t n = 0;
    for (size_t i = rootLength; i < pathLength && n < sizeof narrow; ++i)
        narrow[n++] = (char)path[i];
    if (ok)
        ++okCount;
    else
        ++errorCount;
    put(ok ? "OK\t" : "ERROR\t", ok ? 3 : 6);
    put(narrow, n);
    put(suffix, strlen(suffix));
    put("\n", 1);
}

/* The files of the folder being read, from its one listing. */
static char (*names)[MAX_PATH];
static size_t nameCount, nameCapacity;
static int folderListed;

static int compareNames(const void *a, const void *b)
{
    return _stricmp((const char *)a, (const char *)b);
}

static long listFolder(void)
{
    nameCount = 0;
    folderListed = 0;
    const size_t saved = pathLength;
    wcscpy(path + pathLength, L"\\*");
    WIN32_FIND_DATAW data;
    HANDLE find
        = FindFirstFileExW(path, FindExInfoBasic, &data, FindExSearchNameMatch, NULL, FIND_FIRST_EX_LARGE_FETCH);
    path[saved] = L'\0';
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    long files = 0;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        ++files;
        if (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            continue;
        if (nameCount == nameCapacity) {
            nameCapacity = nameCapacity ? 2 * nameCapacity : 256;
            names = realloc(names, nameCapacity * sizeof *names);
        }
        WideCharToMultiByte(CP_ACP, 0, data.cFileName, -1, names[nameCount], MAX_PATH, NULL, NULL);
        ++nameCount;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    qsort(names, nameCount, sizeof *names, compareNames);
    folderListed = 1;
    return files;
}

static int append(const char *text, size_t length)
{
    if (pathLength + 1 + length >= sizeof path / sizeof path[0] - 3)
        return 0;
    path[pathLength++] = L'\\';
    for (size_t i = 0; i < length; ++i)
        path[pathLength++] = (unsigned char)text[i];
    path[pathLength] = L'\0';
    return 1;
}

static void folderLine(const char *line)
{
    size_t length;
    long expected;
    const char *name = folderLineName(line, &length, &expected);
    if (name == NULL || !append(name, length)) {
        fprintf(stderr, "floor-windows: bad folder line: %s\n", line);
        exit(2);
    }
    if (expected < 0) {
        folderListed = 0;
        return;
    }
    const long files = listFolder();
    record(files >= 0 && files == expected, files >= 0 ? "(count)" : "");
}

static void fileLine(const char *line, size_t length)
{
    if (length < 21 || length - 21 >= MAX_PATH || !folderListed) {
        fprintf(stderr, "floor-windows: bad file line: %s\n", line);
        exit(2);
    }
    char name[MAX_PATH];
    memcpy(name, line + 10, length - 21);
    name[length - 21] = '\0';
    const size_t saved = pathLength;
    append(name, length - 21);
    record(bsearch(name, names, nameCount, sizeof *names, compareNames) != NULL, "");
    pathLength = saved;
    path[pathLength] = L'\0';
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: floor-windows ROOT MANIFEST\n", stderr);
        return 2;
    }
    rootLength = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, 2048);
    if (rootLength == 0) {
        fputs("floor-windows: ROOT too long\n", stderr);
        return 2;
    }
    pathLength = --rootLength;
    FILE *manifest = fopen(argv[2], "rb");
    if (manifest == NULL) {
        perror(argv[2]);
        return 2;
    }
    static char line[65536];
    while (fgets(line, sizeof line, manifest) != NULL) {
        size_t length = strlen(line);
        const char *start;
        switch (lineKind(line, &length, &start)) {
        case FOLDER_LINE:
            folderLine(start);
            break;
        case FOLDER_END_LINE:
            while (pathLength > rootLength && path[pathLength] != L'\\')
                --pathLength;
            path[pathLength] = L'\0';
            folderListed = 0;
            break;
        case FILE_LINE:
            fileLine(line, length);
            break;
        case OTHER_LINE:
            break;
        }
    }
    fclose(manifest);
    char summary[64];
    put(summary,
        (size_t)snprintf(summary, sizeof summary, "%ld checks, %ld errors\n", okCount + errorCount, errorCount));
    flushOut();
    return errorCount > 0 ? 1 : 0;
}
