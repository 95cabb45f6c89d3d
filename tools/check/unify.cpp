// Type unification and generic instances.  unify and unifysigs are the only
// operations that bind type and signature variables; a binding is never
// undone, also when the answer is NO, and later calls see it through prune.
// instances and siginstances match a generic declaration's type one way
// against the type inferred at a use, giving the actual parameters.
#include <vector>

#include "check.h"
#include "list.h"
#include "types.h"
#include "zconsts.h"
#include "zlib.h"

namespace tarno {

namespace {

// The constructor of a cell, 0 for bottom.
unsigned kind(celltype x) { return x == bottom ? 0 : kindof(x); }

bool unbound(celltype type) { return kind(type) == con::vartype && vartype_type(type) == bottom; }
bool unboundsig(celltype sig) { return kind(sig) == con::varsig && varsig_sig(sig) == bottom; }

// Binds the unbound variable var to type: as it stands when the variable is
// tame, fully expanded when it is not.
tertiary bindvar(celltype var, celltype type) {
    if (vartype_tame(var) == FALSEBOOLE) type = fullyexpand(type);
    return makesubst(var, type) ? YES : NO;
}

// Pairs unified in order along two lists, each element taken through part:
// the first NO answers NO, lists of different lengths NO (after the common
// part has been unified), any MAYBE MAYBE.
template <typename Part>
tertiary unifylists(listtype xs, listtype ys, Part part) {
    bool maybe = false;
    for (; xs != nil && ys != nil; xs = conslist_tail(xs), ys = conslist_tail(ys)) {
        tertiary r = unify(part(conslist_head(xs)), part(conslist_head(ys)));
        if (r == NO) return NO;
        if (r == MAYBE) maybe = true;
    }
    if (xs != nil || ys != nil) return NO;
    return maybe ? MAYBE : YES;
}

celltype itself(celltype x) { return x; }
celltype actual(celltype pair) { return pair_right(pair); }

// The first pair of env whose left part is the parameter, or bottom.
celltype pairof(celltype param, listtype env) {
    for (; env != nil; env = conslist_tail(env))
        if (pair_left(conslist_head(env)) == param) return conslist_head(env);
    return bottom;
}

// The environment with (param, value) in front, unless param is paired
// already: a parameter's first occurrence decides its instance.
listtype pairparam(celltype param, celltype value, listtype env) {
    return pairof(param, env) != bottom ? env : mkconslist(mkpair(param, value), env);
}

// instances over two lists in step, each element taken through part,
// threading the environment; stops at the end of the shorter list.
template <typename Part>
listtype listinstances(listtype gs, listtype ts, listtype env, Part part) {
    for (; gs != nil && ts != nil && env != bottom; gs = conslist_tail(gs), ts = conslist_tail(ts))
        env = instances(part(conslist_head(gs)), part(conslist_head(ts)), env);
    return env;
}

}  // namespace

tertiary unify(celltype a, celltype b) {
    for (;;) {
        a = prune(a);
        b = prune(b);
        if (a == b) return YES;
        if (unbound(a)) return bindvar(a, b);
        if (unbound(b)) return bindvar(b, a);
        unsigned ka = kind(a), kb = kind(b);
        if (ka != kb) {
            if (ka == con::abbrtype) a = expandtype(a);
            else if (kb == con::abbrtype) b = expandtype(b);
            else return NO;
            continue;
        }
        switch (ka) {
        case con::giventype: return giventype_dec(a) == giventype_dec(b) ? YES : NO;
        case con::gentype: return gentype_dec(a) == gentype_dec(b) ? YES : NO;
        case con::pstype:
            a = pstype_type(a);
            b = pstype_type(b);
            continue;
        case con::prodtype: return unifylists(prodtype_types(a), prodtype_types(b), itself);
        case con::schematype: return unifysigs(schematype_sig(a), schematype_sig(b));
        case con::abbrtype:
            if (abbrtype_dec(a) == abbrtype_dec(b)) return unifylists(abbrtype_env(a), abbrtype_env(b), actual);
            a = expandtype(a);
            b = expandtype(b);
            continue;
        default: badcons(a, "unify");
        }
    }
}

tertiary unifysigs(celltype s, celltype t) {
    for (;;) {
        s = expandsig(s);
        t = expandsig(t);
        if (s == t) return YES;
        if (unboundsig(s)) {
            if (occursinsig(s, t)) return NO;
            setvarsigsig(s, t);
            return YES;
        }
        if (unboundsig(t)) {
            if (occursinsig(t, s)) return NO;
            setvarsigsig(t, s);
            return YES;
        }
        unsigned ks = kind(s);
        if (ks != kind(t)) return MAYBE;
        switch (ks) {
        case con::schemasig: {
            // Components in step, by name and type; a pair still undecided
            // leaves the whole undecided rather than agreed.
            bool maybe = false;
            listtype xs = schemasig_decs(s), ys = schemasig_decs(t);
            for (; xs != nil && ys != nil; xs = conslist_tail(xs), ys = conslist_tail(ys)) {
                celltype x = conslist_head(xs), y = conslist_head(ys);
                if (!equalnames(decname(x), decname(y))) return NO;
                tertiary r = unify(decstype(x), decstype(y));
                if (r == NO) return NO;
                if (r == MAYBE) maybe = true;
            }
            if (xs != nil || ys != nil) return NO;
            return maybe ? MAYBE : YES;
        }
        case con::mergesig:
            if (equal(mergesig_sig1(s), mergesig_sig1(t))) {
                s = mergesig_sig2(s);
                t = mergesig_sig2(t);
            } else if (equal(mergesig_sig2(s), mergesig_sig2(t))) {
                s = mergesig_sig1(s);
                t = mergesig_sig1(t);
            } else {
                return MAYBE;
            }
            continue;
        case con::gensig: return gensig_dec(s) == gensig_dec(t) ? YES : NO;
        default: badcons(s, "unifysigs");
        }
    }
}

Boolean makesubst(celltype var, celltype type) {
    if (occursintype(var, type)) return FALSE;
    setvartypetype(var, type);
    return TRUE;
}

namespace {

// Whether some part of a signature passes the test: each merge or override
// is taken apart, the first part first, and each variable is taken to what
// it is bound to; the test sees the unbound variables and the schema
// signatures.
template <class Test>
bool anypart(celltype sig, const char *who, Test test) {
    // No test walks a signature, so one stack serves every walk.
    static std::vector<celltype> todo;
    todo.assign(1, sig);
    while (!todo.empty()) {
        celltype s = prunesig(todo.back());
        todo.pop_back();
        switch (kind(s)) {
        case con::varsig:
        case con::schemasig:
            if (test(s)) return true;
            break;
        case con::gensig: break;
        case con::mergesig:
            todo.push_back(mergesig_sig2(s));
            todo.push_back(mergesig_sig1(s));
            break;
        case con::oversig:
            todo.push_back(oversig_sig2(s));
            todo.push_back(oversig_sig1(s));
            break;
        default: badcons(s, who);
        }
    }
    return false;
}

// The walk of a type for the variable.  Loosely, a schema type's
// signature is searched part by part, every declaration of its schema
// signatures; exactly, through its components, which are some of those
// declarations (namesakes merged).  What the exact walk searches the loose
// one searches too, so a variable the loose walk misses is missing; and
// the loose walk makes no components, which for a chain of merges would
// join and sort a list per merge.
bool occursin(celltype var, celltype type, bool loose) {
    // No walk runs inside another, so one stack serves them all.
    static std::vector<celltype> todo;
    todo.assign(1, type);
    auto decsof = [](listtype decs) {
        for (listtype l = decs; l != nil; l = conslist_tail(l)) todo.push_back(decstype(conslist_head(l)));
    };
    while (!todo.empty()) {
        celltype t = prune(todo.back());
        todo.pop_back();
        switch (kind(t)) {
        case con::vartype:
            if (t == var) return true;
            break;
        case con::giventype:
        case con::gentype: break;
        case con::pstype: todo.push_back(pstype_type(t)); break;
        case con::prodtype:
            for (listtype l = prodtype_types(t); l != nil; l = conslist_tail(l)) todo.push_back(conslist_head(l));
            break;
        case con::schematype:
            if (!loose) {
                decsof(sigdecs(schematype_sig(t)));
                break;
            }
            anypart(schematype_sig(t), "sigdecs", [&decsof](celltype s) {
                if (kind(s) == con::schemasig) decsof(schemasig_decs(s));
                return false;
            });
            break;
        case con::abbrtype:
            for (listtype l = abbrtype_env(t); l != nil; l = conslist_tail(l)) todo.push_back(pair_right(conslist_head(l)));
            break;
        default: badcons(t, "occursintype");
        }
    }
    return false;
}

}  // namespace

Boolean occursintype(celltype var, celltype type) {
    return occursin(var, type, true) && occursin(var, type, false) ? TRUE : FALSE;
}

Boolean occursinsig(celltype var, celltype sig) {
    return anypart(sig, "occursinsig", [var](celltype s) { return s == var; }) ? TRUE : FALSE;
}

listtype instances(celltype g, celltype t, listtype env) {
    for (;;) {
        g = prune(g);
        t = prune(t);
        unsigned kg = kind(g), kt = kind(t);
        if (kg == con::gentype) return pairparam(gentype_dec(g), t, env);
        if (kg != kt) {
            if (kg == con::abbrtype) g = expandtype(g);
            else if (kt == con::abbrtype) t = expandtype(t);
            else return bottom;
            continue;
        }
        switch (kg) {
        case con::giventype: return env;
        case con::pstype:
            g = pstype_type(g);
            t = pstype_type(t);
            continue;
        case con::prodtype: return listinstances(prodtype_types(g), prodtype_types(t), env, itself);
        case con::schematype: return siginstances(schematype_sig(g), schematype_sig(t), env);
        case con::abbrtype:
            if (abbrtype_dec(g) == abbrtype_dec(t)) return listinstances(abbrtype_env(g), abbrtype_env(t), env, actual);
            g = expandtype(g);
            t = expandtype(t);
            continue;
        default: badcons(g, "instances");
        }
    }
}

listtype siginstances(celltype g, celltype t, listtype env) {
    g = expandsig(insig(g, env));
    t = expandsig(t);
    unsigned kg = kind(g);
    if (kg == con::gensig) return pairparam(gensig_dec(g), t, env);
    if (kg != kind(t)) return bottom;
    switch (kg) {
    case con::schemasig:
        return listinstances(schemasig_decs(g), schemasig_decs(t), env, decstype);
    case con::mergesig:
        env = siginstances(mergesig_sig1(g), mergesig_sig1(t), env);
        return env == bottom ? bottom : siginstances(mergesig_sig2(g), mergesig_sig2(t), env);
    default: badcons(g, "siginstances");
    }
}

celltype insig(celltype sig, listtype env) {
    // Rebuilt bottom-up with an explicit stack, as merge chains may be long:
    // a merge or override is visited once on the way down (its parts pushed)
    // and once on the way up (its parts' results popped, the cell kept when
    // neither changed).
    struct visit {
        celltype sig;
        bool up;
    };
    std::vector<visit> todo{{sig, false}};
    std::vector<celltype> done;
    while (!todo.empty()) {
        visit v = todo.back();
        todo.pop_back();
        celltype s = v.sig;
        if (v.up) {
            celltype second = done.back();
            done.pop_back();
            celltype first = done.back();
            done.pop_back();
            bool merge = kindof(s) == con::mergesig;
            celltype old1 = merge ? mergesig_sig1(s) : oversig_sig1(s);
            celltype old2 = merge ? mergesig_sig2(s) : oversig_sig2(s);
            if (first == old1 && second == old2) done.push_back(s);
            else done.push_back(merge ? mkmergesig(first, second) : mkoversig(first, second));
            continue;
        }
        s = prunesig(s);
        switch (kind(s)) {
        case con::mergesig:
            todo.push_back({s, true});
            todo.push_back({mergesig_sig2(s), false});
            todo.push_back({mergesig_sig1(s), false});
            break;
        case con::oversig:
            todo.push_back({s, true});
            todo.push_back({oversig_sig2(s), false});
            todo.push_back({oversig_sig1(s), false});
            break;
        case con::gensig: {
            celltype bound = pairof(gensig_dec(s), env);
            done.push_back(bound != bottom ? pair_right(bound) : s);
            break;
        }
        default: done.push_back(s);
        }
    }
    return done.back();
}

}  // namespace tarno
