// The services the session gives the command libraries: filled when the
// session starts, from the windows' operations, the error document's
// result paragraphs and the options.  What the session has not built yet
// keeps the entry that ends the run naming the service.
#include "cmd.h"
#include "user.h"
#include "window.h"

namespace tarno {

void fillcmdservices() {
    cmdservicestype &s = cmdservices;
    s.inform = [](window *w, const char *text) { w->ops.inform(w, text); };
    s.showmoan = [](window *w, celltype def) { w->ops.showmoan(w, def); };
    s.dialogue = [](window *w, const char *prompt, const char *dflt) { return w->ops.dialogue(w, prompt, dflt); };
    s.wait = [](window *w) { w->ops.wait(w); };
    s.nowt = [](window *w) { w->ops.nowt(w); };
    s.putleft = putleft;
    s.specwindow = &specwindow;
    s.errwindow = &errwindow;
    s.dagwindow = &dagwindow;
    s.settings = {Popt, xopt, diopt, dIopt, dxopt, dvopt, dropt, ddopt, dhopt};
}

}  // namespace tarno
