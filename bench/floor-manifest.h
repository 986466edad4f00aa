/* What the POSIX floors share: the path below the root that the manifest's
 * lines build, and the loop that reads them. Included once by each floor,
 * everything static; the floor gives what it does with each line. */
#include "floor-lines.h"

#include <stdio.h>
#include <sys/types.h>

static char path[8192];
static size_t rootLength;
static size_t pathLength;
static long okCount;
static long errorCount;

static int append(const char *text, size_t length)
{
    if (pathLength + 1 + length >= sizeof path)
        return 0;
    path[pathLength++] = '/';
    memcpy(path + pathLength, text, length);
    pathLength += length;
    path[pathLength] = '\0';
    return 1;
}

/* Takes path into the folder a folder line names and returns its count, -1
 * for none; a line it cannot read ends the program. */
static long enterFolder(const char *line, const char *program)
{
    size_t length;
    long count;
    const char *name = folderLineName(line, &length, &count);
    if (name == NULL || !append(name, length)) {
        fprintf(stderr, "%s: bad folder line: %s\n", program, line);
        exit(2);
    }
    return count;
}

/* Reads the manifest argv[2] for the root argv[1]: each folder line goes to
 * folderLine, each file line to fileLine, and a folder-close line takes path
 * back to the root after closeFolder (when given). Rows go to stdout in
 * 64 KiB blocks. 0 once read; 2 on a wrong call or an unreadable manifest. */
static int readManifest(int argc, char **argv, const char *program, void (*folderLine)(const char *line),
    void (*fileLine)(const char *line, size_t length), void (*closeFolder)(void))
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s ROOT MANIFEST\n", program);
        return 2;
    }
    rootLength = strlen(argv[1]);
    if (rootLength >= sizeof path / 2) {
        fprintf(stderr, "%s: ROOT too long\n", program);
        return 2;
    }
    memcpy(path, argv[1], rootLength + 1);
    pathLength = rootLength;
    FILE *manifest = fopen(argv[2], "r");
    if (manifest == NULL) {
        perror(argv[2]);
        return 2;
    }
    static char out[1 << 16];
    setvbuf(stdout, out, _IOFBF, sizeof out);

    char *line = NULL;
    size_t capacity = 0;
    ssize_t read;
    while ((read = getline(&line, &capacity, manifest)) > 0) {
        size_t length = (size_t)read;
        const char *start;
        switch (lineKind(line, &length, &start)) {
        case FOLDER_LINE:
            folderLine(start);
            break;
        case FOLDER_END_LINE:
            if (closeFolder != NULL)
                closeFolder();
            while (pathLength > rootLength && path[pathLength] != '/')
                --pathLength;
            path[pathLength] = '\0';
            break;
        case FILE_LINE:
            fileLine(line, length);
            break;
        case OTHER_LINE:
            break;
        }
    }
    free(line);
    fclose(manifest);
    return 0;
}
