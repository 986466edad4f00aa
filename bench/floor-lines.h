/* The lines of the manifests make-tree.sh writes, as every floor reads them:
 * included once by each floor, everything static. */
#include <stdlib.h>
#include <string.h>

/* A folder line's name, between its quotes (its length in *length), and its
 * count='N' in *count, -1 when it has none; NULL when no name is quoted. */
static const char *folderLineName(const char *line, size_t *length, long *count)
{
    const char *open = strpbrk(line, "'\"");
    const char *close = open ? strchr(open + 1, *open) : NULL;
    if (close == NULL)
        return NULL;
    *length = (size_t)(close - open - 1);
    const char *counted = strstr(close, "count='");
    *count = counted ? strtol(counted + 7, NULL, 10) : -1;
    return open + 1;
}

enum LineKind { OTHER_LINE, FOLDER_LINE, FOLDER_END_LINE, FILE_LINE };

/* Takes the line end off the line of *length bytes and tells what the line
 * is; *start is where a folder line begins, past its indent. */
static enum LineKind lineKind(char *line, size_t *length, const char **start)
{
    while (*length > 0 && (line[*length - 1] == '\n' || line[*length - 1] == '\r'))
        line[--*length] = '\0';
    *start = line + strspn(line, " \t");
    if (strncmp(*start, "<FolerName", 10) == 0)
        return FOLDER_LINE;
    if (strcmp(line, "</folerName>") == 0)
        return FOLDER_END_LINE;
    if (strncmp(line, "<fileName>", 10) == 0)
        return FILE_LINE;
    return OTHER_LINE;
}
