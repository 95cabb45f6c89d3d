// The schedules of the written order: the plain ones read from the
// catalogue's written orders, and every special case of the numbering and
// the search in one place: the paragraph forms (a named schema box, a link,
// a type report, a quiet type-check report), declaration sequences whose
// neighbours share a type term, references (generic operators written with
// their actual parameters, inferred actual parameters hidden), operator
// forms of applications and relations, chains of relations, free types with
// and without operator templates, the implicit components of theta terms and
// schema predicates, hidden parts, and the zeds of reports.
#include "sitesched.h"

#include <cstring>
#include <string>

namespace tarno {

namespace {

// The offset of a constructor's field named site (-1 for none), read once
// from the catalogue.
int siteat(unsigned k) {
    static int16_t at[NCONSTABLE];
    static bool ready = false;
    if (!ready) {
        for (unsigned c = 0; c < NCONSTABLE; c++) {
            at[c] = -1;
            for (unsigned i = 0; i < constable[c].nfields; i++)
                if (strcmp(constable[c].fields[i].name, "site") == 0 && constable[c].fields[i].kind == FD_NAT)
                    at[c] = static_cast<int16_t>(constable[c].fields[i].offset);
        }
        ready = true;
    }
    return at[k];
}

// The zed that locates a node of the family.
uint16_t zedoffamily(unsigned family) {
    switch (family) {
    case fam::def: return con::defzed;
    case fam::dec: return con::deczed;
    case fam::decls: return con::declszed;
    case fam::term: return con::termzed;
    case fam::terms: return con::termszed;
    case fam::pred: return con::predzed;
    case fam::sch: return con::schzed;
    case fam::name: return con::namezed;
    case fam::names: return con::nameszed;
    case fam::renms: return con::renmszed;
    case fam::renm: return con::renmzed;
    case fam::type: return con::typezed;
    case fam::sig: return con::sigzed;
    case fam::str: return con::strzed;
    case fam::numb: return con::numbzed;
    case fam::parent: return con::parentzed;
    case fam::astm: return con::astmzed;
    case fam::adec: return con::adeczed;
    default: return 0;
    }
}

// The name of the walker of a family, for its failures.
[[noreturn]] void refuse(celltype x, unsigned k, const schedctx &ctx) {
    const char *cat;
    switch (familyof[k]) {
    case fam::adec: cat = "adecs"; break;
    case fam::astm: cat = "astms"; break;
    default: cat = familytable[familyof[k]].name;
    }
    std::string name = std::string(ctx.walker) + cat;
    badcons(x, name.c_str());
}

inline bool isset(celltype x) { return x != 0 && x != bottom; }
inline bool isand(celltype p) { return is(p, con::logpred) && kindof(logpred_log(p)) == con::andlog; }

// The appenders of steps.
struct steps {
    std::vector<step> &out;

    // The site of node x, held in its own site field.
    void site(celltype x, uint8_t role = SR_PLAIN) {
        unsigned k = kindof(contentcell(x));
        out.push_back({x, x, static_cast<uint16_t>(siteat(k)), zedoffamily(familyof[k]), SK_SITE, role});
    }
    // A site held in another cell's field, locating node.
    void held(celltype holder, uint16_t at, uint16_t zedk, celltype node, uint8_t role) {
        out.push_back({holder, node, at, zedk, SK_SITE, role});
    }
    void part(celltype x, uint8_t mode = PM_NODE, celltype holder = 0) {
        if (isset(x)) out.push_back({holder, x, 0, 0, SK_PART, mode});
    }
    void parts(celltype list) {
        for (celltype l = list; isset(l) && l != nil; l = conslist_tail(l)) part(conslist_head(l));
    }
    void use(celltype dec, celltype node, userule rule) {
        if (isset(dec)) out.push_back({dec, node, 0, static_cast<uint16_t>(rule), SK_USE, 0});
    }
    void hide(celltype node, uint16_t zedk) { out.push_back({0, node, 0, zedk, SK_HIDE, 0}); }
    void unhide() { out.push_back({0, 0, 0, 0, SK_UNHIDE, 0}); }
    void hidden(celltype x, celltype by, uint16_t zedk) {
        hide(by, zedk);
        part(x);
        unhide();
    }
};

// The plain schedule of x (its content body of constructor k), as the
// written order of the catalogue gives it.
void plain(celltype x, celltype body, unsigned k, const schedctx &ctx, steps &s) {
    const writtendesc &w = writtenorder[k];
    const consdesc &c = constable[k];
    for (int i = 0; i < w.count; i++) {
        const writtenitem &item = w.items[i];
        const fielddesc &f = c.fields[item.field];
        if (f.kind == FD_NAT) {
            // The node's own site, or a second one: the selector of a tuple
            // selection.
            bool own = static_cast<int>(f.offset) == siteat(k);
            uint8_t role = own ? (familyof[k] == fam::def ? SR_PARA : SR_PLAIN) : SR_SELECTOR;
            s.held(x, f.offset, own ? zedoffamily(familyof[k]) : static_cast<uint16_t>(con::tuselzed), x, role);
            continue;
        }
        celltype v = cellword(body, f.offset);
        if (f.holds != FH_LIST && f.holds != FH_LISTOF) {
            s.part(v);
            continue;
        }
        for (celltype l = v; isset(l) && l != nil; l = conslist_tail(l)) {
            celltype e = conslist_head(l);
            if (item.pair < 0) {
                s.part(e);
                continue;
            }
            // The part of a pair may itself be a list (the statements of a
            // branch).
            if (!is(e, con::pair)) refuse(x, k, ctx);
            e = cellword(e, 4 * item.pair);
            if (is(e, con::conslist) || e == nil) s.parts(e);
            else s.part(e);
        }
    }
}

// The operator of an operator form: where its site is held and what it
// locates, its name, its actual generic parameters and the declaration its
// use is recorded on.
struct operatorof {
    celltype holder;
    uint16_t at;
    uint16_t zedk;
    celltype node;
    celltype name;
    celltype actuals;
    celltype dec;
};

operatorof refoperator(celltype ref) {
    return {ref, 0, con::termzed, ref, refterm_name(ref), refterm_terms(ref), refterm_dec(ref)};
}

// The operator's name in an operator form of the arity: a name alone for a
// generic, else the operator's own site, its use, its name and, hidden, its
// actual parameters (never written).
void operatorsteps(const operatorof &op, nattype arity, steps &s) {
    if (arity == 0) {
        s.part(op.name);
        return;
    }
    s.held(op.holder, op.at, op.zedk, op.node, SR_OPERATOR);
    s.use(op.dec, op.node, UR_REF);
    s.part(op.name);
    if (isset(op.actuals) && !is(op.actuals, con::nilterms)) s.hidden(op.actuals, op.node, con::termzed);
}

// The operand sequence of an operator form of the arity: the actual
// parameters of a generic, a new one-element sequence of a single operand,
// else the operand tuple's (or product's) own sequence.
celltype operands(const operatorof &op, celltype fix, nattype arity, celltype operand) {
    if (fix_cat(fix) == GENCAT) return op.actuals;
    if (arity >= 2 && is(operand, con::tupleterm)) return tupleterm_terms(operand);
    if (arity >= 2 && is(operand, con::prodterm)) return prodterm_terms(operand);
    return mkconsterms(operand, mknilterms());
}

// The operand sequence is one made anew for this walk: the sites the
// numbering gives its cells are not kept, so the search derives them.
bool madeoperands(celltype fix, nattype arity, celltype operand) {
    return fix_cat(fix) != GENCAT && !(arity >= 2 && (is(operand, con::tupleterm) || is(operand, con::prodterm)));
}

// An operator application in the order its template writes it: each
// operand cell's site and its operand, the operator after the first operand
// (or first, when the template begins with a word or the relation is the
// second of a chain, whose first operand is the first relation's), and the
// site of the cell that ends the sequence.
void operatorform(const operatorof &op, celltype seq, celltype fix, bool chained, steps &s, bool made = false) {
    nattype arity = fixvalc(fix);
    celltype cur = seq;
    if (chained && is(cur, con::consterms)) {
        s.site(cur);
        cur = consterms_rear(cur);
    }
    listtype entries = fix_temp(fix);
    bool named = false;
    if (entries != nil && (chained || pair_left(conslist_head(entries)) == bottom)) {
        operatorsteps(op, arity, s);
        named = true;
        entries = conslist_tail(entries);
    }
    for (; entries != nil && is(cur, con::consterms); entries = conslist_tail(entries)) {
        celltype mark = pair_left(conslist_head(entries));
        bool sequence = is(mark, con::natbox) && natbox_val(mark) == SEQRAND;
        s.site(cur, made ? SR_NEWSEQ : SR_PLAIN);
        s.part(consterms_fore(cur), sequence ? PM_SEQUENCE : PM_NODE);
        cur = consterms_rear(cur);
        if (!named) {
            operatorsteps(op, arity, s);
            named = true;
        }
    }
    if (!named) operatorsteps(op, arity, s);
    if (isset(cur)) s.site(cur, made ? SR_NEWEND : SR_OPEREND);
}

// An application or relation in operator form: its own site, the operand
// tuple's when there are two operands or more, then the form.
void applied(celltype x, celltype ref, celltype operand, celltype fix, bool chained, steps &s) {
    s.site(x);
    operatorof op = refoperator(ref);
    nattype arity = fixvalc(fix);
    if (arity > 1 && isset(operand)) s.site(operand);
    operatorform(op, operands(op, fix, arity, operand), fix, chained, s, madeoperands(fix, arity, operand));
}

// The function or relation term is an operator written in its place.
bool operatorwritten(celltype ref, celltype fix) {
    return isset(fix) && is(ref, con::refterm) && refterm_inst(ref) == FALSEBOOLE;
}

// A conjunction whose second operand is the second relation of a chain.
bool chains(celltype conj, schedctx &ctx) {
    celltype p = logpred_pred1(conj), q = logpred_pred2(conj);
    bool yes;
    if (ctx.chained != nullptr && isand(p))
        yes = ctx.chained->count(p) != 0 && chainableconjuncts(logpred_pred2(p), q);
    else
        yes = chainableconjuncts(p, q);
    if (yes && ctx.chained != nullptr) ctx.chained->insert(conj);
    return yes;
}

// The type term a declaration of a sequence is followed by: a variable
// declaration's (looked through as forms), unless the next declaration
// shares the very same type term and numbers it in its place.
celltype typetermafter(celltype dec, celltype rest) {
    while (deckind(dec) == con::asdec) dec = asdec_dec(dec);
    if (deckind(dec) != con::vardec) return bottom;
    if (is(rest, con::consdecls)) {
        celltype next = consdecls_fore(rest);
        if (deckind(next) == con::vardec && vardec_tyte(next) == vardec_tyte(dec)) return bottom;
    }
    return tyte_term(vardec_tyte(dec));
}

// A variable declaration's type term; bottom for other kinds.
celltype vartypeterm(celltype dec) {
    return deckind(dec) == con::vardec ? tyte_term(vardec_tyte(dec)) : bottom;
}

// The domain written between the free-type brackets: the first term of the
// product under the power set of the constructor's type term.
celltype freedomain(celltype dec) {
    celltype t = vartypeterm(dec);
    if (!is(t, con::psterm)) return bottom;
    celltype prod = psterm_term(t);
    if (!is(prod, con::prodterm) || !is(prodterm_terms(prod), con::consterms)) return bottom;
    return consterms_fore(prodterm_terms(prod));
}

// A branch of a free type: its constructor's declaration and domain, or,
// with an operator template, the constructor's name shown in operator form
// over the domain.  That operator's site is the declaration's own and its
// name the declaration's; it records no use (the constructor's name in its
// own declaration is no use of it).
void branch(celltype bra, steps &s) {
    celltype dec = bra_dec(bra), fix = bra_fix(bra);
    celltype domain = freedomain(dec);
    if (!isset(fix)) {
        s.part(dec);
        s.part(domain);
        return;
    }
    operatorof op{dec, static_cast<uint16_t>(siteat(con::vardec)), con::deczed, dec, vardec_name(dec), bottom, bottom};
    nattype arity = fixvalc(fix);
    operatorform(op, operands(op, fix, arity, domain), fix, false, s, madeoperands(fix, arity, domain));
}

// A named schema box: the paragraph, its declaration (the box's name) and
// that name, then the generic parameters and the schema text of the box.
// Boxes of another shape are numbered as plain paragraphs.
bool namedbox(celltype def, steps &s) {
    if (axidef_box(def) != con::namebox) return false;
    celltype sch = axidef_sch(def);
    if (!is(sch, con::textsch) || !is(textsch_decls(sch), con::consdecls)) return false;
    celltype dec = consdecls_fore(textsch_decls(sch));
    if (deckind(dec) != con::vardec || !is(tyte_term(vardec_tyte(dec)), con::schterm)) return false;
    s.site(def, SR_PARA);
    s.held(dec, static_cast<uint16_t>(siteat(con::vardec)), con::deczed, dec, SR_PLAIN);
    s.part(vardec_name(dec));
    s.parts(axidef_gens(def));
    s.parts(axidef_gtcs(def));
    s.part(schterm_sch(tyte_term(vardec_tyte(dec))));
    return true;
}

}  // namespace

void expand(const step &part, schedctx &ctx, std::vector<step> &out) {
    celltype x = part.node;
    celltype body = contentcell(x);
    unsigned k = kindof(body);
    steps s{out};
    if (part.role == PM_SECOND) {
        if (chains(part.holder, ctx)) {
            step chained = part;
            chained.role = PM_CHAINED;
            expand(chained, ctx, out);
            return;
        }
    } else if (part.role == PM_CHAINED) {
        // The shared operand stands in the first relation only.
        celltype fix = relpred_fix(x);
        if (!isset(fix)) {
            s.site(x);
            s.part(relpred_rel(x));
            return;
        }
        applied(x, relpred_rel(x), relpred_term(x), fix, true, s);
        return;
    } else if (part.role == PM_SEQUENCE && k == con::setterm) {
        // A sequence a,, b displayed as a set of index and value pairs: the
        // values only.
        s.site(x);
        for (celltype c = setterm_terms(x); is(c, con::consterms); c = consterms_rear(c)) {
            celltype pair = consterms_fore(c);
            if (!is(pair, con::tupleterm) || !is(tupleterm_terms(pair), con::consterms)) refuse(pair, kindof(pair), ctx);
            celltype rest = consterms_rear(tupleterm_terms(pair));
            if (!is(rest, con::consterms)) refuse(pair, kindof(pair), ctx);
            s.part(consterms_fore(rest));
        }
        return;
    }
    if (k > NCONS) badord(k, "expand");
    if (writtenorder[k].count < 0) refuse(x, k, ctx);
    switch (k) {
    case con::axidef:
        if (!namedbox(x, s)) plain(x, body, k, ctx, s);
        return;
    case con::linkdef: {
        celltype dec = linkdef_dec(x);
        if (deckind(dec) != con::vardec) refuse(dec, deckind(dec), ctx);
        s.held(dec, static_cast<uint16_t>(siteat(con::vardec)), con::defzed, x, SR_PARA);
        return;
    }
    case con::typdef:
        out.push_back({x, x, static_cast<uint16_t>(siteat(k)), con::defzed, SK_ALIAS, SR_PARA});
        s.part(typdef_type(x));
        return;
    case con::tcdef:
        s.site(x, SR_PARA);
        s.part(tcdef_expect(x));
        s.part(tcdef_infer(x));
        if (tcdef_quiet(x) == TRUEBOOLE) s.part(tcdef_zed(x));
        return;
    case con::bra: branch(x, s); return;
    case con::consdecls:
        s.site(x);
        s.part(consdecls_fore(x));
        s.part(typetermafter(consdecls_fore(x), consdecls_rear(x)));
        s.part(consdecls_rear(x));
        return;
    case con::refname:
        s.site(x);
        s.use(refname_dec(x), x, UR_NAME);
        return;
    case con::renm:
        s.part(renm_dec2(x));
        s.site(x);
        s.use(renm_dec(x), x, UR_RENM);
        return;
    case con::refterm: {
        s.site(x);
        celltype dec = refterm_dec(x);
        s.use(dec, x, UR_REF);
        celltype fix = isset(dec) ? decfix(dec) : bottom;
        if (isset(fix) && fix_cat(fix) == GENCAT && refterm_inst(x) == TRUEBOOLE) {
            operatorof op = refoperator(x);
            operatorform(op, op.actuals, fix, false, s);
            return;
        }
        s.part(refterm_name(x));
        celltype actuals = refterm_terms(x);
        if (!isset(actuals) || is(actuals, con::nilterms)) return;
        if (refterm_inst(x) == FALSEBOOLE) s.hidden(actuals, x, con::termzed);
        else s.part(actuals);
        return;
    }
    case con::thetaterm:
    case con::termpred: {
        bool theta = k == con::thetaterm;
        s.site(x);
        if (isset(theta ? thetaterm_decs(x) : termpred_decs(x))) {
            uint16_t zedk = theta ? con::termzed : con::predzed;
            s.hide(x, zedk);
            out.push_back({0, x, 0, zedk, SK_THETA, 0});
            s.unhide();
        }
        s.part(theta ? thetaterm_term(x) : termpred_term(x));
        return;
    }
    case con::compterm:
    case con::choiceterm:
    case con::letterm: {
        // The term after the schema text is implicit (not written) when
        // the dot is not.
        s.site(x);
        s.part(cellword(body, 12));
        celltype term = cellword(body, 16);
        if (cellhalf(body, 20) == FALSEBOOLE) s.hidden(term, x, con::termzed);
        else s.part(term);
        return;
    }
    case con::appterm:
        if (!operatorwritten(appterm_fun(x), appterm_fix(x))) break;
        applied(x, appterm_fun(x), appterm_arg(x), appterm_fix(x), false, s);
        return;
    case con::relpred:
        if (!operatorwritten(relpred_rel(x), relpred_fix(x))) break;
        applied(x, relpred_rel(x), relpred_term(x), relpred_fix(x), false, s);
        return;
    case con::logpred:
        s.site(x);
        s.part(logpred_pred1(x));
        if (kindof(logpred_log(x)) == con::andlog) s.part(logpred_pred2(x), PM_SECOND, x);
        else s.part(logpred_pred2(x));
        return;
    case con::schemasig:
        for (celltype l = schemasig_decs(x); l != nil; l = conslist_tail(l)) s.part(decstype(conslist_head(l)));
        return;
    case con::decpat:
        s.parts(pat_joks(x));
        for (celltype l = decpat_decs(x); l != nil; l = conslist_tail(l)) {
            s.part(conslist_head(l));
            s.part(vartypeterm(conslist_head(l)));
        }
        s.part(pat_tac(x));
        return;
    case con::deczed: {
        celltype dec = deczed_dec(x);
        s.part(dec);
        s.part(vartypeterm(dec));
        return;
    }
    case con::defzed: out.push_back({0, zed_def(x), 0, 0, SK_NEST, PM_NODE}); return;
    default: break;
    }
    plain(x, body, k, ctx, s);
}

namespace {

// The last site given in the schedule of the part, 0 when it holds none.
nattype lastsite(const step &part, schedctx &ctx) {
    if (part.kind == SK_SITE || part.kind == SK_ALIAS) return sitevalue(part);
    if ((part.kind != SK_PART && part.kind != SK_NEST) || !isset(part.node)) return 0;
    struct finder {
        schedctx &ctx;
        nattype found = 0;
        void entering(const step &) {}
        int visit(std::vector<step> &steps, size_t, size_t j) {
            if (steps[j].kind == SK_SITE || steps[j].kind == SK_ALIAS) {
                nattype n = stepsite(steps, j, ctx);
                if (n != 0) found = n;
            }
            return WALK_ON;
        }
    } f{ctx};
    traverse(part.node, part.role == PM_SECOND ? static_cast<uint8_t>(PM_NODE) : part.role, f, ctx);
    return f.found;
}

}  // namespace

nattype stepsite(std::vector<step> &steps, size_t j, schedctx &ctx) {
    const step &s = steps[j];
    nattype n = sitevalue(s);
    if (n != 0 || s.kind != SK_SITE) return n;
    if (s.role == SR_NEWSEQ) {
        for (size_t i = j + 1; i < steps.size() && n == 0; i++) n = firstsite(steps[i], ctx);
        if (n != 0) n--;
    } else if (s.role == SR_NEWEND) {
        for (size_t i = j; i-- > 0 && n == 0;) n = lastsite(steps[i], ctx);
        if (n != 0) n++;
    }
    if (n != 0) cellword(contentcell(s.holder), s.at) = n;
    return n;
}

nattype firstsite(const step &part, schedctx &ctx) {
    if (part.kind == SK_SITE || part.kind == SK_ALIAS) return sitevalue(part);
    if ((part.kind != SK_PART && part.kind != SK_NEST) || !isset(part.node)) return 0;
    celltype body = contentcell(part.node);
    unsigned k = kindof(body);
    // Most schedules begin with the node's own site.
    const writtendesc &w = writtenorder[k];
    if (part.role != PM_SEQUENCE && w.count > 0) {
        const fielddesc &f = constable[k].fields[w.items[0].field];
        if (f.kind == FD_NAT && static_cast<int>(f.offset) == siteat(k) && cellword(body, f.offset) != 0)
            return cellword(body, f.offset);
    }
    struct finder {
        schedctx &ctx;
        nattype found = 0;
        void entering(const step &) {}
        int visit(std::vector<step> &steps, size_t, size_t j) {
            const step &s = steps[j];
            if ((s.kind == SK_SITE || s.kind == SK_ALIAS) && stepsite(steps, j, ctx) != 0) {
                found = stepsite(steps, j, ctx);
                return WALK_STOP;
            }
            return WALK_ON;
        }
    } f{ctx};
    // The mode of a conjunction's second operand changes only what follows
    // its own site, so its first site is found without testing the chain.
    traverse(part.node, part.role == PM_SECOND ? static_cast<uint8_t>(PM_NODE) : part.role, f, ctx);
    return f.found;
}

celltype mkzedof(unsigned k, celltype def, celltype node) {
    if (k == con::defzed) return mkdefzed(def);
    uint32_t args[2] = {def, node};
    return mkgeneric(k, args);
}

}  // namespace tarno
