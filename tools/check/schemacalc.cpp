// The solvers of the schema calculus: decoration and undecoration,
// renaming, pre- and postcondition, the logical connectives, composition,
// piping, projection, override, hiding and quantification.
//
// Each waits until the types of the operands it needs hold no unbound
// variable.  An operand that is then not a set of bindings is left to the
// equation queued on it when the constraint was made, which reports it; the
// solver is done.  Otherwise the result's declarations are computed from
// the operands' components (sigalgebra.cpp does the operators' own
// reports), sorted by name where the operator asks for it and merged where
// namesakes can meet, and the expression's type is equated with the set of
// bindings of the result.
#include <vector>

#include "check.h"
#include "schemacalc.h"
#include "sigalgebra.h"
#include "zlib.h"

namespace tarno {

namespace {

// The components of the operands, when every one is known.
struct operands {
    enum state { WAIT, NOTSCHEMA, READY } how;
    std::vector<listtype> decs;
};

operands components(std::initializer_list<celltype> terms) {
    operands out{operands::READY, {}};
    for (celltype e : terms)
        if (!normalised(term_type(e))) return {operands::WAIT, {}};
    for (celltype e : terms) {
        celltype sig = schemaelement(term_type(e));
        if (sig == bottom) return {operands::NOTSCHEMA, {}};
        out.decs.push_back(sigdecs(sig));
    }
    return out;
}

// The expression's type equated with the set of bindings of the signature.
outcome typed(celltype c, celltype sig, const char *key) {
    outcome out{true, {}};
    equation(mkpstype(mkschematype(sig)), "Expression", term_type(termof(c)), "Context", key, bottom, constraint_zed(c),
             out.news);
    return out;
}
outcome typeddecs(celltype c, listtype decs, const char *key) { return typed(c, mkschemasig(decs), key); }

// Sorted and merged.  Namesakes left in a result come one from each
// operand, and the operands' compatibility constraint has reported those
// of different types already: merging reports no clash a second time.
listtype merged(listtype decs) { return trip_first(mergedecs(sortdecs(decs), FALSE)); }

// The shape of the solvers of one operand: the result's declarations from
// the expression and its operand's components.
outcome unary(celltype c, celltype operand, const char *key, listtype (*result)(celltype term, listtype decs)) {
    operands o = components({operand});
    if (o.how == operands::WAIT) return notyet();
    if (o.how == operands::NOTSCHEMA) return {true, {}};
    return typeddecs(c, result(termof(c), o.decs[0]), key);
}

// The same for two operands.
outcome binary(celltype c, celltype left, celltype right, const char *key,
               listtype (*result)(celltype term, listtype left, listtype right)) {
    operands o = components({left, right});
    if (o.how == operands::WAIT) return notyet();
    if (o.how == operands::NOTSCHEMA) return {true, {}};
    return typeddecs(c, result(termof(c), o.decs[0], o.decs[1]), key);
}

}  // namespace

// ---------------------------------------------------------------- one operand

outcome scdecor(celltype c) {
    celltype t = termof(c);
    // Decorating every name keeps the name order.
    return unary(c, decorterm_term(t), "T_DECORTYPE",
                 [](celltype term, listtype decs) { return dcdecs(decs, decorterm_decor(term)); });
}

outcome scundecor(celltype c) {
    celltype t = termof(c);
    return unary(c, undecorterm_term(t), "T_UNDECORTYPE",
                 [](celltype term, listtype decs) { return sortdecs(uddecs(undecorterm_decor(term), decs)); });
}

outcome scsrenm(celltype c) {
    celltype t = termof(c);
    return unary(c, srenmterm_term(t), "T_RENMTYPE", [](celltype term, listtype decs) {
        return sortdecs(pair_left(renamedecsrep(term, srenmterm_renms(term), decs)));
    });
}

outcome scpre(celltype c) {
    celltype t = termof(c);
    return unary(c, preterm_term(t), "T_PRETYPE",
                 [](celltype term, listtype decs) { return sortdecs(predecsrep(term, decs)); });
}

outcome scpost(celltype c) {
    celltype t = termof(c);
    return unary(c, postterm_term(t), "T_POSTTYPE",
                 [](celltype term, listtype decs) { return sortdecs(postdecs(term, decs)); });
}

outcome schide(celltype c) {
    celltype t = termof(c);
    operands o = components({hideterm_term(t)});
    if (o.how == operands::WAIT) return notyet();
    if (o.how == operands::NOTSCHEMA) return {true, {}};
    listtype left = hidedecsrep(t, o.decs[0], hideterm_names(t), hideconstraint_env(c));
    return typeddecs(c, merged(left), "T_HIDETYPE");
}

// ---------------------------------------------------------------- two operands

outcome sclog(celltype c) {
    celltype t = termof(c);
    celltype left = logterm_term1(t), right = logterm_term2(t);
    operands o = components({left, right});
    if (o.how == operands::WAIT) return notyet();
    if (o.how == operands::NOTSCHEMA) return {true, {}};
    // The compatibility constraint of the two operands reported any clash.
    celltype sig = expandsig(mkmergesig(schemaelement(term_type(left)), schemaelement(term_type(right))));
    return typed(c, sig, "T_LOGSCHTYPE");
}

outcome scfrc(celltype c) {
    celltype t = termof(c);
    return binary(c, frcterm_term1(t), frcterm_term2(t), "T_FRCTYPE",
                  [](celltype term, listtype left, listtype right) {
                      return merged(composedecs(term, left, right));
                  });
}

outcome scpipe(celltype c) {
    celltype t = termof(c);
    return binary(c, pipeterm_term1(t), pipeterm_term2(t), "T_PIPETYPE",
                  [](celltype term, listtype left, listtype right) {
                      return merged(pipedecs(term, left, right));
                  });
}

outcome scproj(celltype c) {
    celltype t = termof(c);
    return binary(c, projterm_term1(t), projterm_term2(t), "T_PROJTYPE",
                  [](celltype term, listtype left, listtype right) {
                      return merged(projdecs(term, left, right));
                  });
}

// The right operand's components come first among namesakes once sorted,
// so merging keeps them: the right-hand side overrides.
outcome sczov(celltype c) {
    celltype t = termof(c);
    return binary(c, zovterm_term1(t), zovterm_term2(t), "T_OVRTYPE",
                  [](celltype term, listtype left, listtype right) {
                      predecsrep(term, right);
                      return merged(append(left, right));
                  });
}

// ---------------------------------------------------------------- quantification

outcome scqnt(celltype c) {
    celltype t = termof(c);
    celltype sig = sch_sig(qntterm_sch(t));
    if (!knownsig(sig)) return notyet();
    operands o = components({qntterm_term(t)});
    if (o.how == operands::WAIT) return notyet();
    if (o.how == operands::NOTSCHEMA) return {true, {}};
    listtype left = pair_left(quantifydecs(sigdecs(sig), o.decs[0], t));
    return typeddecs(c, sortdecs(left), "T_QUANTTYPE");
}

}  // namespace tarno
