// What the files of the troff dialogue share among themselves.
#pragma once

#include "page.h"

namespace tarno {

// The fatal text of an answer with noise after the value (all answers but
// a width's).
inline const char *const ANSWERNOISE = "noise on the troff line";

// The set-up of a layout on a connection that is not SCREEN: size, font
// and the line length of Z paragraphs less two ems.
void layoutsetup(troffconnection *troff);

}  // namespace tarno
