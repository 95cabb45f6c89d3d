/*
 * Reads a document from memory through yyparsedef up to its end-of-document paragraph and turns
 * each paragraph into a delivered record for the tests. Reports take their key from yyreports in
 * the order they were raised. Schema paragraphs are kept in a file-level vector that outlives each
 * drive and answers the checker's ck2findschema lookup. Operator and template paragraphs hand
 * their new tokens back to the lexer before the next paragraph is read. fakeroot builds a scratch
 * installation whose mark-up command is a given shell script.
 */
#include "drivertest.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "files.h"

namespace parsetest {

namespace {

// The schema paragraphs delivered so far, newest first: an axiomatic
// paragraph whose first declaration defines a name as a schema construction.
std::vector<celltype> schemas;

// Gives the declared name only for an axidef with a text schema whose first declaration is a
// vardec marked syn with a schterm type; any other paragraph gives bottom.
celltype schemaname(celltype def) {
    if (kindof(doordefval(def)) != con::axidef || kindof(axidef_sch(def)) != con::textsch) return bottom;
    celltype decls = textsch_decls(axidef_sch(def));
    if (kindof(decls) != con::consdecls) return bottom;
    celltype dec = consdecls_fore(decls);
    if (kindof(doorval(dec)) != con::vardec || vardec_syn(dec) != TRUEBOOLE) return bottom;
    celltype term = tyte_term(vardec_tyte(dec));
    return term != bottom && kindof(term) == con::schterm ? vardec_name(dec) : bottom;
}

celltype findschema(celltype name) {
    // Walks from the back, newest first, so a later schema of the same name hides an earlier one.
    for (size_t i = schemas.size(); i-- > 0;)
        if (equalnames(schemaname(schemas[i]), name)) return schemas[i];
    return bottom;
}

}  // namespace

std::vector<delivered> drive(const std::string &text, const char *path) {
    // A deque does not move its elements on push_back, so each earlier buffer handed to fmemopen
    // stays valid. An empty text is read as a single blank instead.
    static std::deque<std::string> kept;
    kept.push_back(text.empty() ? std::string(" ") : text);
    std::string &bytes = kept.back();
    yyreports.clear();
    parsedefs = nil;
    pushlexstate(path, fmemopen(bytes.data(), bytes.size(), "r"), tok::DOCSTART);
    initst();
    // Set on every drive, so the lookup always searches this file's schemas.
    ck2findschema = findschema;
    std::vector<delivered> out;
    size_t reports = 0;
    for (;;) {
        celltype def = yyparsedef();
        delivered d;
        unsigned k = kindof(doordefval(def));
        d.kind = hp_constext(k);
        d.def = def;
        if (k == con::yydef) {
            // Each report paragraph takes the next yyreports entry; at() throws if the two counts
            // disagree.
            d.key = yyreports.at(reports++).key;
            d.where = symtext(yydef_where(def));
            d.what = symtext(yydef_what(def));
            d.why = yydef_why(def) == bottom ? "" : symtext(yydef_why(def));
            d.point = yydef_point(def);
            for (const zchartype *c = wsymtext(yydef_text(def)); *c != 0; c++) d.text += static_cast<char32_t>(*c);
            d.file = yydef_file(def) == bottom ? "" : symtext(yydef_file(def));
            d.line = static_cast<int32_t>(yydef_line(def));
        } else if (k != con::filedef && k != con::linedef && k != con::enddocdef && k != con::operdef) {
            d.file = deffile(def) == bottom ? "" : symtext(deffile(def));
            d.line = static_cast<int32_t>(defline(def));
        }
        out.push_back(d);
        if (schemaname(def) != bottom) schemas.push_back(def);
        if (k == con::enddocdef) break;
        // Done before the next yyparsedef so the lexer already knows the new words.
        if (k == con::operdef) yynewtoken(operdef_token(def));
        if (k == con::fixdef) {
            yynewfixs(fixdef_fixs(def));
            for (celltype l = fixdef_fixs(def); l != nil; l = conslist_tail(l)) yynewtokens(fix_toks(conslist_head(l)));
        }
    }
    poplexstate();
    return out;
}

std::string kindsof(const std::vector<delivered> &ds) {
    std::string out;
    for (const delivered &d : ds) {
        if (d.kind == "informaldef") continue;
        out += (out.empty() ? "" : " ") + (d.kind == "yydef" ? d.key : d.kind);
    }
    return out;
}

std::string fakeroot(const std::string &script) {
    std::string root = testsupport::scratchdir();
    std::filesystem::create_directories(root + "/orv/bin");
    std::filesystem::create_directories(root + "/orv/lib");
    std::filesystem::copy(std::string(TARNO_TEST_ROOT) + "/orv/lib", root + "/orv/lib",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    testsupport::writefile(root + "/orv/bin/markup", "#!/bin/sh\n" + script);
    // owner_all includes execute permission, so the script can run as a command.
    std::filesystem::permissions(root + "/orv/bin/markup", std::filesystem::perms::owner_all);
    setenv("TARNO", root.c_str(), 1);
    return root;
}

}  // namespace parsetest
