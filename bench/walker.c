/* The walker: the least a program can do to see every entry of a tree.
 *
 *   walker [-j THREADS] ROOT
 *
 * Lists every folder under ROOT with getdents64 and nothing more (no stat
 * call, no output but the totals), on THREADS threads (default 1) that share
 * one stack of folders still to list. Folders are told by d_type; a tree on a
 * file system that gives no types is not walked below its root.
 * Exit status: 0 walked, 2 usage or a folder that cannot be listed.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

struct linux_dirent64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t ready = PTHREAD_COND_INITIALIZER;
static char **stack;
static size_t stackSize, stackCapacity;
static int busy; /* threads listing a folder now */
static long folders, entries;
static int failed;

static void push(char *path)
{
    if (stackSize == stackCapacity) {
        stackCapacity = stackCapacity ? stackCapacity * 2 : 1024;
        stack = realloc(stack, stackCapacity * sizeof *stack);
        if (stack == NULL) {
            perror("walker");
            exit(2);
        }
    }
    stack[stackSize++] = path;
}

static void list(char *path)
{
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        perror(path);
        pthread_mutex_lock(&lock);
        failed = 1;
        pthread_mutex_unlock(&lock);
        free(path);
        return;
    }
    size_t length = strlen(path);
    long seen = 0;
    char buffer[32768];
    long n;
    while ((n = syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < n;) {
            struct linux_dirent64 *d = (struct linux_dirent64 *)(buffer + at);
            at += d->d_reclen;
            const char *name = d->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ++seen;
            if (d->d_type != DT_DIR)
                continue;
            size_t nameLength = strlen(name);
            char *child = malloc(length + nameLength + 2);
            if (child == NULL) {
                perror("walker");
                exit(2);
            }
            memcpy(child, path, length);
            child[length] = '/';
            memcpy(child + length + 1, name, nameLength + 1);
            pthread_mutex_lock(&lock);
            push(child);
            pthread_cond_signal(&ready);
            pthread_mutex_unlock(&lock);
        }
    }
    close(fd);
    free(path);
    pthread_mutex_lock(&lock);
    ++folders;
    entries += seen;
    pthread_mutex_unlock(&lock);
}

static void *work(void *unused)
{
    (void)unused;
    pthread_mutex_lock(&lock);
    for (;;) {
        while (stackSize == 0 && busy > 0)
            pthread_cond_wait(&ready, &lock);
        if (stackSize == 0)
            break; /* nothing left and no one listing: done */
        char *path = stack[--stackSize];
        ++busy;
        pthread_mutex_unlock(&lock);
        list(path);
        pthread_mutex_lock(&lock);
        if (--busy == 0 && stackSize == 0)
            pthread_cond_broadcast(&ready);
    }
    pthread_mutex_unlock(&lock);
    return NULL;
}

int main(int argc, char **argv)
{
    int threads = 1;
    if (argc == 4 && strcmp(argv[1], "-j") == 0) {
        threads = atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 2 || threads < 1 || threads > 256) {
        fputs("usage: walker [-j THREADS] ROOT\n", stderr);
        return 2;
    }
    push(strdup(argv[1]));
    pthread_t ids[256];
    for (int i = 1; i < threads; ++i)
        pthread_create(&ids[i], NULL, work, NULL);
    work(NULL);
    for (int i = 1; i < threads; ++i)
        pthread_join(ids[i], NULL);
    printf("%ld folders, %ld entries\n", folders, entries);
    free(stack);
    return failed ? 2 : 0;
}
