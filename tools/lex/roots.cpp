// The roots a lexer needs, for programs that run it without a session.
#include "lex.h"
#include "parse.h"
#include "types.h"

namespace tarno {

void lexroots(rootops op) {
    if (op == INIT) {
        nil = mkdoor(mknillist());   // the first allocation also starts the store
        n_0 = mknatbox(0);
        documents = nil;
    } else {
        p_nil(op);
        p_n_0(op);
        p_documents(op);
    }
    p_symtable(op);
    parsedefroots(op);
    tokscopesroots(op);
    if (op == GC) gclexstate();
}

}  // namespace tarno
