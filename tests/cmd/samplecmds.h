// A small command library as the command layers write them: records of
// three kinds of performance over the services of cmd.h alone.
#pragma once

#include "cmd.h"

namespace samplecmds {

// "count": applicable to a selection of at least one zed; performed by
// telling the window how many zeds it has and showing the command cell as
// a result paragraph.
extern const tarno::cmdobjecttype countcmdobject;
// "first": applicable to one zed only; rewrites it to the zed itself.
extern const tarno::cmdobjecttype firstcmdobject;
// "ask": asks the user for a predicate and reads it in the context of the
// command's first zed; bottom when the user cancels or the text does not
// read, the predicate otherwise.
extern const tarno::cmdobjecttype askcmdobject;

}  // namespace samplecmds
