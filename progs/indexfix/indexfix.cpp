// indexfix: a troff filter for the index.  It drops the definitions of the
// string Z! and puts the text defined last in place of every interpolation
// of that string.  Every line it copies is followed by an empty line.
#include <cstdio>
#include <cstring>
#include <string>

namespace tarno {
namespace {

constexpr char definition[] = ".ds Z! \"";
constexpr size_t definitionlength = sizeof definition - 1;
constexpr char interpolation[] = "\\*(Z!";
constexpr size_t interpolationlength = sizeof interpolation - 1;

int indexfix() {
    // Input is taken in pieces of at most 255 characters, a line or the part
    // of a longer line.
    char piece[256];
    // The text of the latest definition, with its newline; empty before the
    // first one.
    std::string replacement;
    while (fgets(piece, sizeof piece, stdin) != nullptr) {
        // The continuation "\c" on an unfinished last line is dropped.
        if (strcmp(piece, "\\c") == 0) continue;
        if (strncmp(piece, definition, definitionlength) == 0) {
            replacement = piece + definitionlength;
            continue;
        }
        for (const char *p = piece; *p != '\0';) {
            if (strncmp(p, interpolation, interpolationlength) == 0) {
                fputs(replacement.c_str(), stdout);
                p += interpolationlength;
            } else {
                putchar(*p++);
            }
        }
        putchar('\n');
    }
    return 0;
}

}  // namespace
}  // namespace tarno

int main() { return tarno::indexfix(); }
