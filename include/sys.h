// Thin system wrappers: each passes its arguments unchanged to the system
// call of the same name and returns its result unchanged.  The base library
// calls these in place of the calls themselves, so that one place exists where
// a port would adapt them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

namespace tarno {

FILE *sysfopen(const char *path, const char *mode);
FILE *sysfreopen(const char *path, const char *mode, FILE *stream);
char *sysgetcwd(char *buffer, size_t size);
int sysmkdir(const char *name, mode_t mode);
int syspclose(FILE *stream);
int syspipe(int fds[2]);
FILE *syspopen(const char *command, const char *mode);
unsigned syssleep(unsigned seconds);
int sysstat(const char *path, struct stat *st);
int syssystem(const char *command);
int sysunlink(const char *path);

// The hook where a path would be turned into the local system's form; on
// POSIX systems it returns the path itself.
const char *unixpath(const char *path);

}  // namespace tarno
