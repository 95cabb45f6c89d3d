// zcheck: a test program of the checker.  Reads the preprocessor's Unicode
// Z text on standard input for the main document named by its last
// argument, and writes a tab-separated line for every paragraph the checker
// delivers: the constructor, the section, the quiet flag, where, what and
// who; a type report also its two labels and its expected and inferred
// types.  The end paragraph is written "enddef flawed TRUE" (or FALSE) and
// gives the exit status: 1 when flawed, else 0; 2 when the document is not
// found.
//
//   zcheck [-w] [-ws | -Ws] [-T] [-d<letters>] [-UTF8 | -UCS4 | -UTF16BE] [-K <kilobytes>] [-M <directory>] name
//
// -T writes, after the end paragraph, every section's global declarations
// with their normalised types, one "section: name : type" line each.
// -K starts the heap at that size, so that small heaps collect between
// paragraphs; the number of collections is then written on standard error.
// -M reads the report texts from the files scope and type of the directory
// (the tests' copies, whose texts are their keys).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "checkdocs.h"
#include "eject.h"
#include "types.h"
#include "registry.h"
#include "user.h"
#include "ucs.h"
#include "zlib.h"

using namespace tarno;

namespace {

// A Z string in UTF-8.
std::string utf8(const zchartype *z) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *fp = open_memstream(&buffer, &length);
    UFILE out{fp, UTF8};
    ucsputzstr(&out, z);
    fclose(fp);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

std::string wordutf8(celltype word) { return word == bottom ? "" : utf8(wsymtext(word_wsym(word))); }

std::string decors(listtype ds) {
    std::string out;
    for (celltype l = ds; l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        switch (kindof(d)) {
        case con::indecor: out += "?"; break;
        case con::outdecor: out += "!"; break;
        case con::nextdecor: out += "\u2032"; break;
        case con::natdecor: out += "_" + std::to_string(natdecor_nat(d)); break;
        default: out += "~";
        }
    }
    return out;
}

std::string nametext(celltype name) {
    if (name == bottom) return "-";
    switch (kindof(name)) {
    case con::litname: return wordutf8(litname_word(name)) + decors(litname_decors(name));
    case con::refname: return wordutf8(refname_word(name)) + decors(refname_decors(name));
    case con::jokname: return nametext(jokname_name(name));
    case con::asname: return nametext(asname_name(name));
    default: return "_";
    }
}

std::string decnametext(celltype dec) { return dec == bottom ? "?" : nametext(decname(dec)); }

std::string typetext(celltype type);

std::string sigtext(celltype sig) {
    if (sig == bottom) return "-";
    if (kindof(sig) == con::varsig) {
        if (varsig_sig(sig) != bottom) return sigtext(varsig_sig(sig));
        return "\u03c3" + std::to_string(varsig_id(sig));
    }
    if (kindof(sig) == con::gensig) return decnametext(gensig_dec(sig));
    std::string out;
    for (celltype l = sigdecs(sig); l != nil; l = conslist_tail(l)) {
        celltype d = conslist_head(l);
        if (!out.empty()) out += "; ";
        out += decnametext(d) + ": " + typetext(decstype(d));
    }
    return out;
}

// A plain form of a type: operands of ℙ and × that are themselves
// compound are bracketed.
std::string typetext(celltype type) {
    if (type == bottom) return "-";
    switch (kindof(type)) {
    case con::giventype: return decnametext(giventype_dec(type));
    case con::gentype: return decnametext(gentype_dec(type));
    case con::pstype: {
        celltype t = pstype_type(type);
        bool compound = t != bottom && kindof(t) == con::pstype;
        return "\u2119 " + (compound ? "(" + typetext(t) + ")" : typetext(t));
    }
    case con::prodtype: {
        std::string out = "(";
        for (celltype l = prodtype_types(type); l != nil; l = conslist_tail(l))
            out += (l == prodtype_types(type) ? "" : " \u00d7 ") + typetext(conslist_head(l));
        return out + ")";
    }
    case con::schematype: return "[" + sigtext(schematype_sig(type)) + "]";
    case con::vartype:
        if (vartype_type(type) != bottom) return typetext(vartype_type(type));
        return "\u03b1" + std::to_string(vartype_id(type));
    case con::abbrtype: return decnametext(abbrtype_dec(type));
    case con::parentype: return "(" + typetext(parentype_type(type)) + ")";
    case con::joktype: return nametext(joktype_name(type));
    case con::nametype: return nametext(nametype_name(type));
    default: return "?";
    }
}

const char *text(celltype sym) { return sym == bottom ? "-" : symtext(sym); }
const char *boole(ordtype b) { return b == TRUEBOOLE ? "TRUE" : "FALSE"; }

std::string section(celltype word) { return word == bottom ? "-" : wordutf8(word); }

void putdef(celltype def) {
    unsigned kind = kindof(doordefval(def));
    printf("%s", hp_constext(kind));
    switch (kind) {
    case con::reportdef:
        printf("\t%s\t%s\t%s\t%s\t%s", section(reportdef_word(def)).c_str(), boole(reportdef_quiet(def)),
               text(reportdef_where(def)), text(reportdef_what(def)), nametext(reportdef_who(def)).c_str());
        if (reportdef_why(def) != bottom) printf("\t%s", text(reportdef_why(def)));
        break;
    case con::tcdef:
        printf("\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s", section(tcdef_word(def)).c_str(), boole(tcdef_quiet(def)),
               text(tcdef_where(def)), text(tcdef_what(def)), nametext(tcdef_who(def)).c_str(),
               text(tcdef_wanted(def)), text(tcdef_got(def)), typetext(tcdef_expect(def)).c_str(),
               typetext(tcdef_infer(def)).c_str());
        break;
    case con::yydef:
        printf("\t-\t%s\t%s\t%s\t-", boole(yydef_quiet(def)), text(yydef_where(def)), text(yydef_what(def)));
        break;
    case con::informaldef: {
        celltype doc = informaldef_doc(def);
        printf("\t%s\t%s\t-\t%s\t-", doc == bottom ? "-" : section(doc_word(doc)).c_str(), boole(informaldef_quiet(def)),
               utf8(wsymtext(informaldef_text(def))).c_str());
        break;
    }
    default: break;
    }
    printf("\n");
}

unsigned collections = 0;

int usage() {
    fprintf(stderr, "usage: zcheck [-w] [-ws | -Ws] [-T] [-d<letters>] [-UTF8 | -UCS4 | -UTF16BE] [-K <kilobytes>] [-M <directory>] name\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    programname = "zcheck";
    if (const char *m = getenv("MARKUP")) markup = m;
    int arg = 1;
    bool counting = false;
    bool dumptypes = false;
    std::string messages;
    for (; arg < argc && argv[arg][0] == '-'; arg++) {
        const char *o = argv[arg];
        if (strcmp(o, "-w") == 0) wopt = TRUE;
        else if (strcmp(o, "-T") == 0) dumptypes = true;
        else if (strcmp(o, "-ws") == 0) wsopt = TRUE;
        else if (strcmp(o, "-Ws") == 0) wsopt = FALSE;
        else if (strcmp(o, "-M") == 0 && arg + 1 < argc) {
            messages = argv[++arg];
        } else if (strcmp(o, "-K") == 0 && arg + 1 < argc) {
            initheapsize(static_cast<nattype>(strtoul(argv[++arg], nullptr, 10)));
            counting = true;
        } else if (o[1] == 'd' && o[2] != 0) {
            for (const char *c = o + 2; *c != 0; c++) {
                if (!checkdebugletter(*c)) return usage();
            }
        } else if (optencoding(o) != UNKNOWN) {
            encoding = optencoding(o);
        } else {
            return usage();
        }
    }
    if (arg + 1 != argc) return usage();
    usemessagedir(messages);
    if (counting) hp_hooks.gcbegin = [](nattype) { collections++; };
    globalroots(INIT);
    if (performspec(argv[arg]) == 0) {
        fprintf(stderr, "zcheck: cannot find the document %s\n", argv[arg]);
        return 2;
    }
    for (;;) {
        celltype def = cknextdef();
        if (kindof(doordefval(def)) == con::enddef) {
            bool flawed = enddef_flawed(def) == TRUEBOOLE;
            printf("enddef flawed %s\n", flawed ? "TRUE" : "FALSE");
            if (dumptypes) dumpglobaltypes(stdout);
            if (counting) fprintf(stderr, "zcheck: %u collections\n", collections);
            return flawed ? 1 : 0;
        }
        putdef(def);
    }
}
