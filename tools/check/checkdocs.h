// What the driver, the documents and the directives of the checker share
// beyond check.h: the current document (the stand-by one for paragraphs
// that come before any section header), the index of a document's
// environment by name.
#pragma once

#include <string>

#include "check.h"

namespace tarno {

// The top level's document, the stand-by document (check.h) given to it
// first when it has none: "dummy_section", read from "path_to_nowhere".
celltype currentdoc();
// The document's templates and tokens in force again, in place of those
// in force (docstkpop does it for the level below).
void reinstatefixs(celltype doc);
// Makes a document as newdoc does; listed TRUE puts it in documents.
celltype opendoc(celltype word, celltype path, nattype sitec, nattype pos, bool listed);

// The index of a document's environment by name (envindex.cpp).  The
// newest declaration of the name there (bottom when none) and the schema
// signature that holds it; false when the name or the environment is of a
// form the index does not follow, and the caller walks the environment.
bool envindexfind(celltype doc, celltype name, celltype *sig, celltype *dec);
// False: every search walks the environment (a test hook: the answers and
// reports must be the same either way).
extern bool envindexon;
// The environment oldenv has become a merge of it and the schema signature.
void envindexadded(celltype doc, celltype oldenv, celltype part);
// A declaration has been taken out of a part of the environment.
void envindexremoved(celltype doc);
// The document's index dropped (it is made again if asked for), and every
// index dropped (a new run of the checker).
void envindexforget(celltype doc);
void envindexclear();

}  // namespace tarno
