// Checked wrappers of allocation and of opening and closing files: a refusal
// of the system ends the run through eject with a text naming the failed call.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "eject.h"
#include "misc.h"
#include "sys.h"

namespace tarno {

void *myalloc(size_t size) {
    void *p = malloc(size == 0 ? 1 : size);
    if (p == nullptr) eject("malloc failed - not enough memory");
    return p;
}

void *myrealloc(void *memory, size_t size) {
    void *p = realloc(memory, size == 0 ? 1 : size);
    if (p == nullptr) eject("realloc failed - not enough memory");
    return p;
}

void myfree(void *memory) { free(memory); }

char *mystrdup(const char *text) {
    size_t n = strlen(text) + 1;
    char *copy = static_cast<char *>(myalloc(n));
    memcpy(copy, text, n);
    return copy;
}

FILE *myfopen(const char *path, const char *mode, exittype policy) {
    FILE *fp = sysfopen(path, mode);
    if (fp == nullptr && policy == EJECT) eject("fopen failed");
    return fp;
}

void myfclose(FILE *stream) {
    if (fclose(stream) == -1) eject("fclose failed");
}

int myopen(const char *path, int flags) {
    int fd = open(path, flags);
    if (fd == -1) eject("open failed");
    return fd;
}

void myclose(int fd) {
    if (close(fd) != 0) eject("close failed");
}

int mycreat(const char *path, int mode) {
    int fd = creat(path, static_cast<mode_t>(mode));
    if (fd == -1) eject("creat failed");
    return fd;
}

}  // namespace tarno
