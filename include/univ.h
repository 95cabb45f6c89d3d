// Universal numbers: exact rationals of any size, the two infinities and an
// undefined value (0/0), each with an optional exact coefficient of a positive
// infinitesimal ε, kept as `univ` cells whose numerators and denominators are
// natural numbers in chains of `nlist` cells.  Parsing, printing, arithmetic,
// comparison, rounding, random values, ranges, conversions and the optional
// recycling of the cells between uubegin and uuend.
#pragma once

#include "heap.h"
#include "ucs.h"

namespace tarno {

typedef celltype univtype;

// ---------------------------------------------------------------- recycling
void uubegin();
void uuend();
void uufree(univtype u);
// The component's root group: the free list of digit cells.
void uuroots(rootops op);
void p_a_free(rootops op);

// ---------------------------------------------------------------- reading and printing
univtype strtouniv(const char *s);
univtype zstrtouniv(const zchartype *s);
univtype uufloat(double d);
symtype univtostr(univtype u);
symtype univtostring(univtype u);

// ---------------------------------------------------------------- conversions
celltype univtoterm(univtype u, celltype type);
celltype univtonatbox(univtype u);
int32_t univtoi(univtype u);
double univtod(univtype u);

// ---------------------------------------------------------------- making and testing
univtype uurat(int32_t n, int32_t d);
univtype uuepsrat(int32_t n, int32_t d, int32_t ne, int32_t de);
Boolean uuis(univtype u, int32_t n, int32_t d);
Boolean uuepsis(univtype u, int32_t n, int32_t d, int32_t ne, int32_t de);
Boolean uuisint(univtype u);
univtype uunum(univtype u);
univtype uuden(univtype u);

// ---------------------------------------------------------------- arithmetic
univtype uuadd(univtype a, univtype b);
univtype uusub(univtype a, univtype b);
univtype uumul(univtype a, univtype b);
univtype uudiv(univtype a, univtype b);
univtype uuidiv(univtype a, univtype b);
univtype uumod(univtype a, univtype b);
univtype uuidivz(univtype a, univtype b);
univtype uumodz(univtype a, univtype b);
univtype uucopy(univtype u);
univtype uuneg(univtype u);
univtype uuabs(univtype u);
univtype uuinv(univtype u);
int uurel(univtype a, univtype b);
univtype uutruncate(univtype u, int direction);
univtype uuapprox(univtype u);
nattype uubitcount(univtype u);

// The operation's result; the operand (uuop1), or the operands named by the
// flags (uuop2: 2 the first, 1 the second), recycled afterwards.  An operand
// that is itself the result is kept.
univtype uuop1(univtype (*op)(univtype), univtype u);
univtype uuop2(univtype (*op)(univtype, univtype), univtype a, univtype b, int flags);

// ---------------------------------------------------------------- random values and ranges
univtype uurand(univtype lower, univtype upper, Boolean integer);
univtype uurange(univtype low, univtype high, int32_t n, Boolean integer, univtype *stop,
                 univtype *step);
univtype uunext(univtype current, univtype stop, univtype step);

// ---------------------------------------------------------------- the undefined flag
void uuclearnan();
Boolean uuhadnan();

// ---------------------------------------------------------------- toolkit lookups
// What univtoterm needs of the toolkit: the operator words of real division
// and unary minus, their declarations (bottom when the toolkit has none) and a
// declaration's operator template.  The program installs the toolkit's own;
// until then every entry ends the run with a message naming it.
struct univkit {
    celltype (*rdivword)();
    celltype (*uminusword)();
    celltype (*findrdivdec)();
    celltype (*finduminusdec)();
    celltype (*decfix)(celltype dec);
};
extern univkit uu_kit;

}  // namespace tarno
