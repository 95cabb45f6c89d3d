// rararor: a Z document in LaTeX mark-up, on standard input or in the file
// named, becomes Unicode Z text on standard output.
#include "markup.h"

int main(int argc, char **argv) { return tarno::markupmain(tarno::LATEXMARKUP, argc, argv); }
