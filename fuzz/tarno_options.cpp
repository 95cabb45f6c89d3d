// Fuzz target for the command line: the input split at NUL bytes into
// words, each word that begins with "-" through the option evaluation on
// fresh settings, then the last word through the document name rules (on
// an empty search path, under LaTeX mark-up when the first byte is odd).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "misc.h"
#include "user.h"

using namespace tarno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) words.emplace_back();
        else words.back() += static_cast<char>(data[i]);
    }
    resetoptions();
    markup = size > 0 && (data[0] & 1) ? "latex" : "groff";
    for (const std::string &w : words)
        if (!w.empty() && w[0] == '-') evalopt(w.c_str());
    setbrowsemode();
    std::string name;
    char *path = documentpath(words.back().c_str(), name);
    if (path != nullptr) myfree(path);
    return 0;
}
