// appendquick: y linked after x's last cell.
#include "list.h"

namespace tarno {

listtype appendquick(listtype x, listtype y) {
    if (x == nil) return y;
    listtype last = x;
    while (conslist_tail(last) != nil) last = conslist_tail(last);
    setconslisttail(last, y);
    return x;
}

}  // namespace tarno
