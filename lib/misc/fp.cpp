// Reports on standard error: messages to the user, trace output and
// debugging output.  A whole line gets the program's name in front; a line
// continued by later calls, or one that starts with a newline, does not.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "eject.h"
#include "misc.h"

namespace tarno {

namespace {

TARNO_PRINTF(1, 0) void report(const char *format, va_list ap) {
    size_t n = strlen(format);
    if (n >= 2 && format[n - 1] == '\n' && format[0] != '\n') fprintf(stderr, "%s: ", programname);
    vfprintf(stderr, format, ap);
    fflush(stderr);
}

}  // namespace

void fpreport(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    report(format, ap);
    va_end(ap);
}

void fptrace(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    report(format, ap);
    va_end(ap);
}

void fpdebug(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    report(format, ap);
    va_end(ap);
}

}  // namespace tarno
