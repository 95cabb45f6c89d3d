// The message files of the syntax keys: each holds a text for every key the
// lexer and the parser can report, each text's placeholders are those of
// its key's arguments, and only the two token-scope keys are warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "files.h"

namespace {

// The keys of the syntax reports, as the system documents them.
const char *const documented[] = {
    "S_ABBREVNAME", "S_ALTTAC", "S_ANDPRED", "S_ASDECL", "S_ASEXPRJOK", "S_ASPAT", "S_ASPREDJOK", "S_BADBASE",
    "S_BADDECL", "S_BADDECLS", "S_BADDECOR", "S_BADDEF", "S_BADDIGIT", "S_BADEXPONENT", "S_BADEXPR",
    "S_BADEXPRS", "S_BADGENAX", "S_BADGENSCH", "S_BADNAME", "S_BADPRED", "S_BADSCH", "S_BADSLOT",
    "S_BADSLOTFMT", "S_BADSTXT", "S_BADTAC", "S_BEGINSTMT", "S_BINDBIND", "S_BINDCLBIND", "S_BINDEXPR",
    "S_BINDSBIND", "S_BRANCH", "S_CLANG", "S_CLPAR", "S_COLONEXPR", "S_COMMENTSTR", "S_CONJCONCS",
    "S_CONJHYP", "S_CONJNODECOR", "S_CPNODECOR", "S_CURTAILTAC", "S_DECLBEGIN", "S_DECLNAME", "S_DECLSDECL",
    "S_DECLSNAME", "S_DECNAMESDECNAME", "S_DECNNAME", "S_DOTINT", "S_EQEQ1JOK", "S_EQEQEXPR", "S_EXCESS",
    "S_EXPRBUT", "S_EXPRNAME", "S_EXPRSNAME", "S_FILEFILE", "S_FILENAT", "S_FILENL", "S_FORMSFORM",
    "S_FRCEXPR", "S_FREEAMPER", "S_FREEBRANCH", "S_FREEBRANCHES", "S_FREEEXPR", "S_FUNCEND", "S_FUNCSLOT",
    "S_FUNCTIONTEMP", "S_GENCONJCONCS", "S_GENCONJHYP", "S_GENERICTEMP", "S_GOALNAME", "S_HASHBASE",
    "S_HIDECLPAR", "S_HIDENAMES", "S_HIDEOPPAR", "S_IFELSE", "S_IFFPRED", "S_IFTHEN", "S_IMPPRED",
    "S_INDEXNL", "S_INSTCLSQR", "S_INSTONNAME", "S_INTEXP", "S_JOKSJOK", "S_JUMPNAME", "S_KNOBNAME",
    "S_LAMBDASTXT", "S_LETEXPR", "S_LETSTXT", "S_LINENAT", "S_LINENL", "S_LISTNAME", "S_MATCHJOK",
    "S_MEMEXPR", "S_MISNWARROW", "S_MISSCRIPTS", "S_MISSWARROW", "S_MUEXPR", "S_MULTIDECLS", "S_MUSTXT",
    "S_NAMENAME", "S_NAMESNAME", "S_NATOUTSIDE", "S_NEGPRED", "S_NUMINT", "S_NUMNAME", "S_NUMNAT",
    "S_OPBRACESTXT", "S_OPERBADTOK", "S_OPERNL", "S_OPERTOK", "S_OPERWORD", "S_OPNAMESAMEDECORS",
    "S_OPTABLESOPTABLE", "S_OPWORDEXPR", "S_ORPRED", "S_OTHERSCOMMA", "S_PARAMS", "S_PARAMSCLSQR",
    "S_PARENTNODECOR", "S_PARTAC", "S_PATANTE", "S_PATANTE1JOK", "S_PATANTENAT", "S_PATCASEBARDECL",
    "S_PATCASEBARDECLS", "S_PATCASEBAREXPR", "S_PATCASEBAREXPRS", "S_PATCASEBARNAMES", "S_PATCASEBARPRED",
    "S_PATCASEBARRENMS", "S_PATCASEBARSTXT", "S_PATCASEBARTYPE", "S_PATCASEDECL", "S_PATCASEDECLS",
    "S_PATCASEEXPR", "S_PATCASEEXPRS", "S_PATCASENAMES", "S_PATCASEPRED", "S_PATCASERENMS", "S_PATCASESTXT",
    "S_PATCASETYPE", "S_PATCONS", "S_PATCONS1JOK", "S_PATCONSNAT", "S_PATGOAL", "S_PIPEEXPR", "S_POSTEXPR",
    "S_PRECMAX", "S_PREDBUT", "S_PREDNAME", "S_PREDSNL", "S_PREDSPRED", "S_PREDSSEMI", "S_PREEXPR",
    "S_PROCEND", "S_PROCSLOT", "S_PROJEXPR", "S_PSUNARY", "S_QUANTSTXT", "S_QUIET01", "S_REC", "S_RECK01",
    "S_REDECFUNC", "S_REDECPROC", "S_REDECTYPE", "S_REFEQ", "S_REFMEM", "S_REFNAMESREFNAME", "S_RELATIONTEMP",
    "S_RENMCLSQR", "S_RENMDECNAME", "S_RENMSNAME", "S_RENMSRENM", "S_ROOTFILE", "S_ROOTNL", "S_SCRIPTTAC",
    "S_SECTIONNODECOR", "S_SELECTNAT", "S_SELNAMENAT", "S_SLOTMISSING", "S_SLOTUNDEC", "S_SLOTUSED",
    "S_SPECSTMT", "S_STRAPP", "S_STRINGNAME", "S_STXTCLSQR", "S_STXTNAME", "S_STXTPRED", "S_TACCLPAR",
    "S_TACSEMITAC", "S_TACTIC", "S_TACTICNODECOR", "S_TAMENAME", "S_THETAEXPR", "S_TRAILINGUNDERINNAT",
    "S_TUPLECLPAR", "S_TUPLEEXPR", "S_TUPLEJOKCLPAR", "S_TUPLESELNAT", "S_TUPLEWILDCLPAR", "S_TYPE",
    "S_TYPENAME", "S_UNDERINNAT", "S_UNKNOWNOP", "S_UNMATCHEDEND", "S_UNMATCHEDLOOP", "S_UNNWARROW",
    "S_UNSWARROW", "S_WORDALREADY", "S_WORDMULTIPREC", "S_XORPRED", "S_ZOVEXPR",
    "S_BADCHAR", "S_TOOLONG",
};

// The keys reported with arguments: s a text, d a number, in order.
const std::map<std::string, std::string> arguments = {
    {"S_WORDALREADY", "s"}, {"S_WORDMULTIPREC", "s"}, {"S_UNKNOWNOP", "s"}, {"S_EXPRBUT", "s"},
    {"S_PREDBUT", "s"},     {"S_OPWORDEXPR", "s"},    {"S_OPNAMESAMEDECORS", "s"}, {"S_REDECTYPE", "s"},
    {"S_REDECPROC", "s"},   {"S_REDECFUNC", "s"},     {"S_SLOTUSED", "d"},
};

// Reads one message file from orv/lib/en as a map from key to text, one tab-separated pair per
// line; the key is what comes before the first tab, and the text begins after the run of tabs that
// follows it. A file that cannot be opened gives an empty map, which then fails the size check in
// the test.
std::map<std::string, std::string> readmessages(const std::string &name) {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(TARNO_SOURCE_DIR) + "/orv/lib/en/" + name);
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        if (tab == std::string::npos) continue;
        // The tab's index is the key's length, so this caps a key at 63 characters.
        EXPECT_LE(tab, 63u) << line;
        // Skipping every tab after the key lets a line pad its key with several tabs before the
        // text.
        size_t text = line.find_first_not_of('\t', tab);
        // The limit counts bytes of the UTF-8 line, not characters, so a text with non-ASCII
        // characters reaches 255 sooner.
        EXPECT_LE(line.size() - text, 255u) << line;
        // emplace keeps the first text of a key and returns false on a repeated key, so a
        // duplicate is reported and the earlier text is the one checked.
        EXPECT_TRUE(out.emplace(line.substr(0, tab), line.substr(text)).second) << "twice: " << line;
    }
    return out;
}

// Every key written in the lexer's and the parser's sources.
std::set<std::string> reportedkeys() {
    // Collects every quoted literal of the form "S_" followed by capitals and digits, so a key
    // spelled without quotes is not seen.
    std::set<std::string> keys;
    std::regex key("\"(S_[A-Z0-9]+)\"");
    // directory_iterator is not recursive: only files directly in tools/lex and tools/parse are
    // scanned.
    for (const char *dir : {"tools/lex", "tools/parse"}) {
        for (const auto &f : std::filesystem::directory_iterator(std::string(TARNO_SOURCE_DIR) + "/" + dir)) {
            std::string text = testsupport::readfile(f.path().string());
            // Group 1 is the key without its quotes; the set drops keys written more than once.
            for (std::sregex_iterator m(text.begin(), text.end(), key), end; m != end; ++m) keys.insert((*m)[1]);
        }
    }
    return keys;
}

// Returns the letter after each '%' that is s or d, in order; the i++ also skips the character
// after any other '%', so "%%" is an escaped percent and not a placeholder. For "%s at %d%%" the
// result is "sd". A '%' as the last character is ignored, since the loop stops one short of the
// end.
std::string placeholders(const std::string &text) {
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (text[i] == '%') {
            if (text[i + 1] == 's' || text[i + 1] == 'd') out += text[i + 1];
            i++;
        }
    return out;
}

// Runs for both message files, the troff one and the latex one, with the same checks, so the two
// must agree key for key.
TEST(Messages, EveryKeyHasATextWithItsPlaceholders) {
    std::set<std::string> code = reportedkeys();
    // Guards against a scan that finds no sources, which would let the reported-key check below
    // pass with nothing to check.
    EXPECT_GT(code.size(), 100u);   // the scan found the sources
    for (const char *file : {"troff", "latex"}) {
        SCOPED_TRACE(file);
        std::map<std::string, std::string> m = readmessages(file);
        // Together with the next line, an equal size and the presence of each documented key mean
        // the file holds exactly the documented keys and nothing else.
        EXPECT_EQ(m.size(), std::size(documented));
        for (const char *k : documented) EXPECT_EQ(m.count(k), 1u) << k;
        // Because the file holds only documented keys, this also requires every key in the sources
        // to be documented.
        for (const std::string &k : code) EXPECT_EQ(m.count(k), 1u) << "reported but without a text: " << k;
        for (const auto &[k, text] : m) {
            auto a = arguments.find(k);
            // A key not in the arguments table must have a text with no placeholders at all; one
            // that is listed must match its letters in order.
            EXPECT_EQ(placeholders(text), a == arguments.end() ? "" : a->second) << k;
            // rfind with position 0 is a prefix test: a text is a warning only when it begins with
            // "Warning".
            bool warning = text.rfind("Warning", 0) == 0;
            EXPECT_EQ(warning, k == "S_WORDALREADY" || k == "S_WORDMULTIPREC") << k;
        }
    }
}

}  // namespace
