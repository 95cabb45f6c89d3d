// Thin system wrappers: one place where the base library meets the system
// calls it uses for files, pipes and processes.
#include "sys.h"

#include <cstdlib>
#include <unistd.h>

namespace tarno {

FILE *sysfopen(const char *path, const char *mode) { return fopen(path, mode); }
FILE *sysfreopen(const char *path, const char *mode, FILE *stream) { return freopen(path, mode, stream); }
char *sysgetcwd(char *buffer, size_t size) { return getcwd(buffer, size); }
int sysmkdir(const char *name, mode_t mode) { return mkdir(name, mode); }
int syspclose(FILE *stream) { return pclose(stream); }
int syspipe(int fds[2]) { return pipe(fds); }
FILE *syspopen(const char *command, const char *mode) { return popen(command, mode); }
unsigned syssleep(unsigned seconds) { return sleep(seconds); }
int sysstat(const char *path, struct stat *st) { return stat(path, st); }
int syssystem(const char *command) { return system(command); }
int sysunlink(const char *path) { return unlink(path); }
const char *unixpath(const char *path) { return path; }

}  // namespace tarno
