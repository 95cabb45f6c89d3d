// What the starters of the session's processes share: forking with nothing
// unflushed, a child's failures (which end only the child), its standard
// descriptors, the program run with its argument vector, and the temporary
// files made for children.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tarno {

// Forks with every stream flushed, so that no child inherits output still to
// be written.  The child has no end hook: the session's end work belongs to
// the program.  A failed fork is the fatal error `failure`.
pid_t forkchild(const char *failure);

// A setup failure in a child, in the fatal path's format on its standard
// error; the child leaves with status 1.
[[noreturn]] void childfailed(const char *text);
// A failure of a child whose standard error is already the answer pipe: the
// text and a newline on the terminal, else on the child's saved standard
// error; it leaves with status 2.
[[noreturn]] void childfailedaside(const std::string &text, int savederr);

// Makes fd the child's descriptor target (0, 1 or 2); the failure text when
// it cannot.
void childdescriptor(int fd, int target, const char *failure);

// Runs the installed program (a path under the installation root) with the
// argument vector; returns only when it cannot be run.
void runprogram(const char *program, const std::vector<std::string> &argv);

// A new file in the temporary directory from the template prefix"XXXXXX",
// open for writing, close-on-exec, with the mode; its name in path.  One
// that cannot be made is the fatal error `failure`.
int tempfile(const char *prefix, mode_t mode, char *&path, const char *failure);

// The process's end, waited for; a signal noted meanwhile is acted on.  The
// fatal error `failure` when it cannot be waited for.
int waitchild(pid_t pid, const char *failure);

}  // namespace tarno
