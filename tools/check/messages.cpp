// The message tables of the scope and the type reports, and the checker's
// table of every report key with the conversions its reports pass.  A
// message file is checked against the key table when it is first read, so
// that a text can never take an argument its report does not pass.
#include <algorithm>
#include <cstring>
#include <string>

#include "check.h"
#include "eject.h"

namespace tarno {

// Each table starts out unread and names its message file. checkedlookup checks a table's keys the
// first time a message is asked of it.
messtabletype scopemesstable = {"orv/lib/en/scope", FALSE, {}};
messtabletype typemesstable = {"orv/lib/en/type", FALSE, {}};

// Scope keys begin "R_", type keys "T_".  The conversions: d an integer,
// s a byte string, in the order the report passes them.
const reportkey reportkeys[] = {
    {"R_ABBREVGENUNUSED", ""},
    {"R_ABBREVNONGEN", ""},
    {"R_ABBREVNONSET", ""},
    {"R_ABBREVTAME", ""},
    {"R_ABBREVUNKNOWN", ""},
    {"R_BADCALL", ""},
    {"R_BADPARENT", ""},
    {"R_BADRETURN", ""},
    {"R_DECLOFDECL", ""},
    {"R_DECLSAFTERDECLS", ""},
    {"R_DECLSBEFOREDECLS", ""},
    {"R_DECNOFDECN", ""},
    {"R_DECNOTTYPE", ""},
    {"R_EXITNOUNTIL", ""},
    {"R_FRAMEMULTI", ""},
    {"R_FRAMEUNDEC", ""},
    {"R_FRCNEXTNEXT", ""},
    {"R_FRCNONE", ""},
    {"R_FRCUNDEC", ""},
    {"R_GENPARAMS", ""},
    {"R_HIDEALL", ""},
    {"R_HIDEMULTI", ""},
    {"R_HIDEUNDEC", ""},
    {"R_LOOPSPECSTMT", ""},
    {"R_MULTIBINDS", ""},
    {"R_MULTICONJNAMES", ""},
    {"R_MULTIFIX", ""},
    {"R_MULTIGENS", ""},
    {"R_MULTIGLOBALS", ""},
    {"R_MULTIPARAMDECS", ""},
    {"R_MULTISECTION", ""},
    {"R_MULTISECTS", ""},
    {"R_MULTITAC", ""},
    {"R_MULTIVARDECS", ""},
    {"R_NOFORMALS", "ss"},
    {"R_NONSTANDARD", "s"},
    {"R_ONENAMEDEC", ""},
    {"R_PIPEININ", ""},
    {"R_PIPEINUNDEC", ""},
    {"R_PIPENONE", ""},
    {"R_PIPEOUTOUT", ""},
    {"R_PIPEOUTUNDEC", ""},
    {"R_POSTALL", ""},
    {"R_POSTNONE", ""},
    {"R_PREALL", ""},
    {"R_PRECASSOCS", "ds"},
    {"R_PRENONE", ""},
    {"R_PROJALL", ""},
    {"R_PROJNONE", ""},
    {"R_RECORDASSIGN", ""},
    {"R_RENMMULTI", ""},
    {"R_RENMUNDEC", ""},
    {"R_RETURNPKGBODY", ""},
    {"R_RETURNPROCBODY", ""},
    {"R_SCHPREDLINK", ""},
    {"R_SCHPREDUNDEC", ""},
    {"R_SELLINK", ""},
    {"R_SELUNDEC", ""},
    {"R_SLOTUNDEC", ""},
    {"R_TAMEABBREV", ""},
    {"R_TAMENONGEN", ""},
    {"R_TAMEUNKNOWN", ""},
    {"R_THETALINK", ""},
    {"R_THETAUNDEC", ""},
    {"R_TUPLESELNAT", "dd"},
    {"R_TYPEOFTYPE", ""},
    {"R_UNDECNAME", ""},
    {"R_UNDEFREF", ""},
    {"R_UNTRANSLATED", "s"},
    {"R_UNUSEDGEN", ""},
    {"T_BINDDECTYPE", ""},
    {"T_BINDEXTNTYPE", ""},
    {"T_COLONDECL", ""},
    {"T_DECORTYPE", ""},
    {"T_EXPRS", ""},
    {"T_FRCDIFF", ""},
    {"T_FRCTYPE", ""},
    {"T_FUNAPPTYPE", ""},
    {"T_GENINSTSET", ""},
    {"T_GENINSTTYPE", ""},
    {"T_HIDETYPE", ""},
    {"T_IFDIFF", ""},
    {"T_IFTYPE", ""},
    {"T_INCLDEC", ""},
    {"T_INCOMPAT", ""},
    {"T_INSTLEN", "dd"},
    {"T_LAMBDATYPE", ""},
    {"T_LEFTFRCSCH", ""},
    {"T_LEFTHIDESCH", ""},
    {"T_LEFTLOGSCH", ""},
    {"T_LEFTOVRSCH", ""},
    {"T_LEFTPIPESCH", ""},
    {"T_LEFTPROJSCH", ""},
    {"T_LETTYPE", ""},
    {"T_LOGSCHTYPE", ""},
    {"T_MUTYPE", ""},
    {"T_NEGSCHEMA", ""},
    {"T_NEGTYPE", ""},
    {"T_NORM", ""},
    {"T_OPDECTYPE", ""},
    {"T_OVRTYPE", ""},
    {"T_PIPEDIFF", ""},
    {"T_PIPETYPE", ""},
    {"T_POSTSCHEMA", ""},
    {"T_POSTTYPE", ""},
    {"T_PRESCHEMA", ""},
    {"T_PRETYPE", ""},
    {"T_PRODSET", ""},
    {"T_PRODTYPE", ""},
    {"T_PROJDIFF", ""},
    {"T_PROJTYPE", ""},
    {"T_PSSET", ""},
    {"T_PSTYPE", ""},
    {"T_QUANTDIFF", ""},
    {"T_QUANTSCH", ""},
    {"T_QUANTTYPE", ""},
    {"T_REFTYPE", ""},
    {"T_RELSETTYPE", ""},
    {"T_RENMSCHEMA", ""},
    {"T_RENMTYPE", ""},
    {"T_RIGHTFRCSCH", ""},
    {"T_RIGHTLOGSCH", ""},
    {"T_RIGHTOVRSCH", ""},
    {"T_RIGHTPIPESCH", ""},
    {"T_RIGHTPROJSCH", ""},
    {"T_SCHCONTYPE", ""},
    {"T_SELBIND", ""},
    {"T_SELTYPE", ""},
    {"T_SETCOMPTYPE", ""},
    {"T_SETEXTNDIFF", ""},
    {"T_SETEXTNTYPE", ""},
    {"T_STRTYPE", ""},
    {"T_SUBST", ""},
    {"T_TERMPRED", ""},
    {"T_TERMPREDDIFF", ""},
    {"T_TERMPREDTYPE", ""},
    {"T_THETADIFF", ""},
    {"T_THETASCHEMA", ""},
    {"T_THETATYPE", ""},
    {"T_TUPLEEXTN", ""},
    {"T_TUPLESELTUPLE", ""},
    {"T_TUPLESELTYPE", ""},
    {"T_UNDECORTYPE", ""},
    {"T_UNIVTYPE", ""},
};
// The bound that every scan of reportkeys runs to.
const size_t nreportkeys = std::size(reportkeys);

// Lists a text's conversions in order. %% is skipped, %d and %s give their letter, and any other
// character after % gives '?'. A % at the very end also gives '?' and steps one place, so the scan
// stops at the terminator. For "%s of %d, 100%% %x" the result is "sd?".
std::string messconversions(const char *text) {
    std::string out;
    for (const char *p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p, '%')) {
        if (p[1] == '%') {
            p += 2;
            continue;
        }
        out += p[1] == 'd' || p[1] == 's' ? p[1] : '?';
        p += p[1] == 0 ? 1 : 2;
    }
    return out;
}

namespace {

// reportkeys must stay sorted by strcmp, since this is a binary search. A key placed out of order
// can be missed and then ejected as not a key.
const reportkey *findkey(const char *key) {
    const reportkey *end = reportkeys + nreportkeys;
    const reportkey *k = std::lower_bound(reportkeys, end, key, [](const reportkey &r, const char *wanted) {
        return std::strcmp(r.key, wanted) < 0;
    });
    return k != end && std::strcmp(k->key, key) == 0 ? k : nullptr;
}

// Spells conversions for the eject message: "ds" becomes "%d %s", and an empty string becomes
// "none".
std::string shown(const std::string &conversions) {
    if (conversions.empty()) return "none";
    std::string out;
    for (char c : conversions) {
        if (!out.empty()) out += ' ';
        out += '%';
        out += c;
    }
    return out;
}

// Reads the table's file and checks every key of the prefix against it.
void checktable(messtabletype *table, const char *prefix) {
    // Only keys with the table's prefix are checked. A missing text, or any difference in
    // conversions including their order, ejects with the file and key named. For example, text "%s
    // %d" for a key declared "ds" fails.
    size_t n = std::strlen(prefix);
    for (size_t i = 0; i < nreportkeys; i++) {
        const reportkey &k = reportkeys[i];
        if (std::strncmp(k.key, prefix, n) != 0) continue;
        const char *text = messfind(table, k.key);
        std::string file = std::string("message file ") + table->filename + ": key " + k.key;
        if (text == nullptr) eject((file + " is missing").c_str());
        std::string found = messconversions(text);
        if (found != k.conversions)
            eject((file + " has conversions " + shown(found) + ", not " + shown(k.conversions)).c_str());
    }
}

// The first call for a table runs checktable over all of its prefix's keys before checked is set.
// Every call then ejects a key that lacks the prefix or is absent from reportkeys, even when the
// file holds a text for it.
const char *checkedlookup(messtabletype *table, bool &checked, const char *prefix, const char *key) {
    if (!checked) {
        checktable(table, prefix);
        checked = true;
    }
    if (std::strncmp(key, prefix, std::strlen(prefix)) != 0 || findkey(key) == nullptr)
        eject((std::string("message file ") + table->filename + ": " + key + " is not a key of its reports").c_str());
    return messlookup(table, key);
}

// One flag per table, so each file is checked once per run.
bool scopechecked = false, typechecked = false;

}  // namespace

const char *scopemessage(const char *key) { return checkedlookup(&scopemesstable, scopechecked, "R_", key); }

// Type reports use T_ keys only, so asking typemessage for an R_ key ejects.
const char *typemessage(const char *key) { return checkedlookup(&typemesstable, typechecked, "T_", key); }

}  // namespace tarno
