/* The floors of the content benchmark: the least work a checker of file
 * contents can do.
 *
 *   content-floor [--read] [-j N] ROOT MANIFEST
 *
 * Reads a manifest whose file lines are each followed by a digest line
 * (<?tessarin size='N' sha256='HEX'?>), sorts the files largest first and
 * hands them out one at a time to N threads (default: one per core), each of
 * which reads its file from start to end and hashes it: on Linux with
 * libcrypto's SHA-256 (the cores' SHA instructions where they have them), on
 * Windows with the system's CNG (BCryptCreateHash, BCryptHashData). One file's
 * digest cannot be split across threads, so the largest file bounds the run.
 * --read only reads the files, to nowhere: the floor the disk sets.
 *
 * Prints the files, the bytes, how many differ from the manifest (size or
 * digest; with --read, size only) and the seconds taken after the manifest
 * was read. It understands only the manifests bench/content-benchmark.sh
 * writes: ASCII names, one tag a line, digest lines right after file lines.
 * Exit status: 0 all agree, 1 a file differs or cannot be read, 2 usage or
 * unreadable manifest.
 */
#ifndef _WIN32
#define _GNU_SOURCE
#endif
#include <ctype.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
/* After windows.h, whose types it uses. */
#include <bcrypt.h>
#define SEPARATOR '\\'
#else
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#define SEPARATOR '/'
#endif

enum { BLOCK = 256 * 1024, DIGEST = 32 };

struct file {
    char *path;
    unsigned long long size;
    unsigned char sha256[DIGEST];
    int hasDigest;
};

static struct file *files;
static size_t fileCount;
static atomic_size_t nextFile;
static atomic_ullong bytesRead;
static atomic_long differ;
static int readOnly;

/* --- the system's part: open, read, hash, clock ----------------------------- */
#ifdef _WIN32
static BCRYPT_ALG_HANDLE algorithm;
static DWORD objectLength;

static void startHashing(void)
{
    DWORD got;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, NULL, 0) != 0
        || BCryptGetProperty(algorithm, BCRYPT_OBJECT_LENGTH, (PUCHAR)&objectLength, sizeof objectLength, &got, 0)
            != 0) {
        fprintf(stderr, "content-floor: no SHA-256 provider\n");
        exit(2);
    }
}

static double seconds(void)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return (double)now.QuadPart / (double)frequency.QuadPart;
}

static unsigned cores(void)
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

/* 0 when read (and hashed into digest), -1 when it cannot be. */
static int readFile(
    const char *path, unsigned char *buffer, unsigned char *object, unsigned char *digest, unsigned long long *length)
{
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 4096) == 0)
        return -1;
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    BCRYPT_HASH_HANDLE hash = NULL;
    if (!readOnly && BCryptCreateHash(algorithm, &hash, object, objectLength, NULL, 0, 0) != 0) {
        CloseHandle(file);
        return -1;
    }
    int result = 0;
    *length = 0;
    for (;;) {
        DWORD n;
        if (!ReadFile(file, buffer, BLOCK, &n, NULL)) {
            result = -1;
            break;
        }
        if (n == 0)
            break;
        *length += n;
        if (hash != NULL)
            BCryptHashData(hash, buffer, n, 0);
    }
    if (hash != NULL) {
        BCryptFinishHash(hash, digest, DIGEST, 0);
        BCryptDestroyHash(hash);
    }
    CloseHandle(file);
    return result;
}
#else
static void startHashing(void)
{
}

static double seconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static unsigned cores(void)
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? (unsigned)n : 1;
}

static int readFile(
    const char *path, unsigned char *buffer, unsigned char *object, unsigned char *digest, unsigned long long *length)
{
    (void)object;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    EVP_MD_CTX *hash = NULL;
    if (!readOnly) {
        hash = EVP_MD_CTX_new();
        EVP_DigestInit_ex(hash, EVP_sha256(), NULL);
    }
    int result = 0;
    *length = 0;
    for (;;) {
        ssize_t n = read(fd, buffer, BLOCK);
        if (n < 0) {
            result = -1;
            break;
        }
        if (n == 0)
            break;
        *length += (unsigned long long)n;
        if (hash != NULL)
            EVP_DigestUpdate(hash, buffer, (size_t)n);
    }
    if (hash != NULL) {
        EVP_DigestFinal_ex(hash, digest, NULL);
        EVP_MD_CTX_free(hash);
    }
    close(fd);
    return result;
}
#endif

/* --- the same on both ------------------------------------------------------- */
static void *work(void *unused)
{
    (void)unused;
    unsigned char *buffer = malloc(BLOCK);
#ifdef _WIN32
    unsigned char *object = malloc(objectLength);
#else
    unsigned char *object = NULL;
#endif
    for (;;) {
        size_t i = atomic_fetch_add(&nextFile, 1);
        if (i >= fileCount)
            break;
        unsigned char digest[DIGEST];
        unsigned long long length;
        const struct file *f = &files[i];
        if (readFile(f->path, buffer, object, digest, &length) != 0) {
            fprintf(stderr, "content-floor: cannot read %s\n", f->path);
            atomic_fetch_add(&differ, 1);
            continue;
        }
        atomic_fetch_add(&bytesRead, length);
        if (length != f->size || (!readOnly && f->hasDigest && memcmp(digest, f->sha256, DIGEST) != 0)) {
            fprintf(stderr, "content-floor: %s differs\n", f->path);
            atomic_fetch_add(&differ, 1);
        }
    }
    free(object);
    free(buffer);
    return NULL;
}

static int largestFirst(const void *a, const void *b)
{
    const struct file *x = a, *y = b;
    return x->size < y->size ? 1 : x->size > y->size ? -1 : 0;
}

/* The value of attribute NAME='...' or NAME="..." in LINE, cut into OUT. */
static int attribute(const char *line, const char *name, char *out, size_t size)
{
    const char *at = strstr(line, name);
    if (at == NULL || at[strlen(name)] != '=')
        return -1;
    at += strlen(name) + 1;
    const char quote = *at++;
    const char *end = strchr(at, quote);
    if (end == NULL || (size_t)(end - at) >= size)
        return -1;
    memcpy(out, at, (size_t)(end - at));
    out[end - at] = '\0';
    return 0;
}

static int hexValue(int c)
{
    return isdigit(c) ? c - '0' : tolower(c) - 'a' + 10;
}

static void readManifest(const char *root, const char *name)
{
    FILE *in = fopen(name, "rb");
    if (in == NULL) {
        fprintf(stderr, "content-floor: cannot open %s\n", name);
        exit(2);
    }
    char line[8192], path[4096];
    size_t folderEnds[64], depth = 0, capacity = 0;
    size_t pathLength = (size_t)snprintf(path, sizeof path, "%s", root);
    while (fgets(line, sizeof line, in) != NULL) {
        char *text = line;
        while (*text == ' ' || *text == '\t')
            ++text;
        text[strcspn(text, "\r\n")] = '\0';
        char value[4096];
        if (strncmp(text, "<FolerName ", 11) == 0 && depth < 64 && attribute(text, "name", value, sizeof value) == 0) {
            folderEnds[depth++] = pathLength;
            pathLength += (size_t)snprintf(path + pathLength, sizeof path - pathLength, "%c%s", SEPARATOR, value);
        } else if (strncmp(text, "</folerName>", 12) == 0 && depth > 0) {
            pathLength = folderEnds[--depth];
            path[pathLength] = '\0';
        } else if (strncmp(text, "<fileName>", 10) == 0) {
            char *end = strstr(text, "</fileName>");
            if (end == NULL)
                continue;
            *end = '\0';
            if (fileCount == capacity) {
                capacity = capacity ? 2 * capacity : 1024;
                files = realloc(files, capacity * sizeof *files);
            }
            struct file *f = &files[fileCount++];
            memset(f, 0, sizeof *f);
            const size_t length = pathLength + 1 + strlen(text + 10) + 1;
            f->path = malloc(length);
            snprintf(f->path, length, "%s%c%s", path, SEPARATOR, text + 10);
        } else if (strncmp(text, "<?tessarin ", 11) == 0 && fileCount > 0) {
            struct file *f = &files[fileCount - 1];
            if (attribute(text, "size", value, sizeof value) == 0)
                f->size = strtoull(value, NULL, 10);
            if (attribute(text, "sha256", value, sizeof value) == 0 && strlen(value) == 2 * DIGEST) {
                for (int i = 0; i < DIGEST; ++i)
                    f->sha256[i] = (unsigned char)(hexValue(value[2 * i]) << 4 | hexValue(value[2 * i + 1]));
                f->hasDigest = 1;
            }
        }
    }
    fclose(in);
}

int main(int argc, char **argv)
{
    unsigned threads = 0;
    const char *args[2];
    int argCount = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--read") == 0)
            readOnly = 1;
        else if (strcmp(argv[i], "-j") == 0 && i + 1 < argc)
            threads = (unsigned)strtoul(argv[++i], NULL, 10);
        else if (argv[i][0] != '-' && argCount < 2)
            args[argCount++] = argv[i];
        else
            argCount = 3;
    }
    if (argCount != 2) {
        fprintf(stderr, "usage: content-floor [--read] [-j N] ROOT MANIFEST\n");
        return 2;
    }
    if (threads == 0)
        threads = cores();
    readManifest(args[0], args[1]);
    qsort(files, fileCount, sizeof *files, largestFirst);
    if (!readOnly)
        startHashing();

    const double start = seconds();
    pthread_t *pool = malloc(threads * sizeof *pool);
    for (unsigned t = 0; t < threads; ++t)
        pthread_create(&pool[t], NULL, work, NULL);
    for (unsigned t = 0; t < threads; ++t)
        pthread_join(pool[t], NULL);
    const double taken = seconds() - start;

    printf("%zu files, %llu bytes, %ld differ, %.3f s on %u threads (%s)\n", fileCount,
        (unsigned long long)atomic_load(&bytesRead), (long)atomic_load(&differ), taken, threads,
        readOnly ? "read only" : "SHA-256");
    free(pool);
    for (size_t i = 0; i < fileCount; ++i)
        free(files[i].path);
    free(files);
    return atomic_load(&differ) == 0 ? 0 : 1;
}
