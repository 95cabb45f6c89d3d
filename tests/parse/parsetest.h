// Shared by the parser's tests: a heap with the templates in force empty,
// operator templates put in force from a written form ("_ + _", "⟨ ,, ⟩"),
// formulas made as the grammar makes them (operator applications nested
// along first operands), and formulas, terms and predicates written as short
// text to compare.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "parse.h"
#include "zdump.h"
#include "zlibtest.h"

namespace parsetest {

using namespace tarno;

// Runs fn in a child on a heap started as a session starts it, no template
// in force and no report made.
void inparseheap(const std::function<void()> &fn);
void startparseheap();

// The template written as its parts separated by blanks, "_" an expression
// operand and ",," a sequence operand, put in force with its words' tokens.
// Its word is the parts joined as the built-in ones are (" _ + _ ").
celltype infix(const char32_t *form, nattype prec, ordtype assoc = TRUEBOOLE, ordtype cat = FUNCAT);
celltype fixof(const char32_t *form, ordtype cat, nattype prec, ordtype assoc);   // not in force
void inforce(celltype fix);
std::string words(listtype toks);   // the class names of the token records, "L SR"

// Formulas: a name, an application of the template (or of the operator
// word), a relation, parentheses, a formula list.
celltype V(const char32_t *text);
celltype A(celltype fix, const std::vector<celltype> &ops, celltype decors = 0);
celltype Aw(celltype word, const std::vector<celltype> &ops, celltype decors = 0);
celltype R(celltype fix, const std::vector<celltype> &ops);
celltype Rw(celltype word, const std::vector<celltype> &ops);
celltype P(celltype frm);
celltype L(const std::vector<celltype> &frms, celltype end = 0);

// "(+ a (* b c))": an application as its operator's words and operands, a
// name as its text, parentheses as "[...]".
std::string showfrm(celltype frm);
// Terms and predicates likewise: "+(a, *(b, c))", "(a < b) ∧ (b < c)".
std::string showterm(celltype term);
std::string showpred(celltype pred);
// The report keys and arguments made so far: "S_UNKNOWNOP( _ U+2295 _ )".
std::string reports();

}  // namespace parsetest
