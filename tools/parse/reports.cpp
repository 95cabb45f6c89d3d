// Syntax reports: the message table of the syntax keys, chosen by the
// mark-up language, the checked formatter that fills a message's
// placeholders, and yyerror, which turns a key into a report paragraph with
// its location, the line it was met in and a hint at the likely cause,
// followed by the error paragraph that carries it.
#include <algorithm>
#include <cstring>

#include "actions.h"
#include "misc.h"
#include "ztext.h"

namespace tarno {

namespace {

messtabletype syntaxmessages = {nullptr, FALSE, {}};

// The parser's own texts for a syntax error and for a full stack: the
// error alternatives and the driver report these with keys of their own.
bool parsertext(const char *key) {
    for (const char *t : {"syntax error", "parse error", "memory exhausted", "yacc stack overflow"})
        if (std::strcmp(key, t) == 0) return true;
    return false;
}

bool isoperatorclass(nattype t) { return t >= tok::I && t <= tok::SREP; }

// The character the lexer will read next, or 0 at the end of its line.
zchartype waiting(const lexstate *s) {
    if (s->npending > 0) return s->pending[0];
    return s->linepos < s->line.size() ? s->line[s->linepos] : 0;
}

const char *hint(const lexstate *s) {
    if (s != nullptr && waiting(s) == zc::LINESEP) return "(Likely cause: cannot cope with a newline here.)";
    nattype culprit = yyerrtok != 0 ? yyerrtok : yylasttok;
    if (isoperatorclass(culprit)) return "(Likely cause: word already declared as an operator symbol.)";
    return nullptr;
}

// The part of the current input line that belongs to the paragraph the
// lexer is in, as a Z string a heap string holds, and the lexer's position
// in it.  Gathered text puts no line separator between paragraphs, so a
// line can hold several: the text starts after the last paragraph end read
// before the character just taken and stops at the next one, kept.
celltype currentline(const lexstate *s, nattype *point) {
    std::vector<zchartype> text;
    size_t at = 0;
    if (s != nullptr) {
        size_t pos = std::min(s->linepos, s->line.size()), start = 0, end = s->line.size();
        for (size_t i = pos > 0 ? pos - 1 : 0; i > 0; i--)
            if (s->line[i - 1] == zc::PARASEP) {
                start = i;
                break;
            }
        for (size_t i = pos > 0 ? pos - 1 : 0; i < end; i++)
            if (s->line[i] == zc::PARASEP) {
                end = i + 1;
                break;
            }
        end = std::min(end, start + MAXSYMBODY / 4 - 1);
        text.assign(s->line.begin() + start, s->line.begin() + end);
        at = std::min(pos - start, text.size());
    }
    *point = static_cast<nattype>(at);
    text.push_back(0);
    return mkwsym(text.data());
}

// The input's name after its last '/'.
const char *basename(const std::string &path) {
    size_t slash = path.rfind('/');
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

}  // namespace

const char *yyreport(const char *key) {
    if (syntaxmessages.filename == nullptr) syntaxmessages.filename = latexmarkup() ? "orv/lib/en/latex" : "orv/lib/en/troff";
    return messlookup(&syntaxmessages, key);
}

std::string yyformat(const char *format, std::initializer_list<yyarg> args) {
    std::string out;
    const yyarg *next = args.begin();
    for (const char *p = format; *p != 0; p++) {
        bool text = p[0] == '%' && p[1] == 's', number = p[0] == '%' && p[1] == 'd';
        if ((text || number) && next != args.end() && next->number == number) {
            out += number ? std::to_string(next->value) : next->text;
            next++;
            p++;
        } else {
            out += *p;
        }
    }
    return out;
}

void yyerror(const char *key, std::initializer_list<yyarg> args) {
    lexstate *s = lexer;
    if (parsertext(key) || (s != nullptr && s->syntaxerrs)) return;
    const char *format = yyreport(key);
    if (std::strncmp(format, "Warning", 7) != 0 && s != nullptr) s->syntaxerrs = TRUE;
    long line = s != nullptr ? static_cast<long>(static_cast<int32_t>(s->lineno)) : 0;
    std::string where;
    where += '"';
    where += s != nullptr ? basename(s->pathname) : "";
    where += "\", line ";
    where += std::to_string(line);
    where += ':';
    const char *why = hint(s);
    yyerrtok = 0;
    nattype point = 0;
    celltype text = currentline(s, &point);
    ordtype quiet = s != nullptr && s->quiet ? TRUEBOOLE : FALSEBOOLE;
    celltype report = mkyydef(bottom, quiet, text, point, mksym(where.c_str()),
                              mksym(yyformat(format, args).c_str()), why != nullptr ? mksym(why) : bottom);
    celltype error = mkerrordef();
    seterrordeferrs(error, mkconslist(report, nil));
    seterrordefquiet(error, quiet);
    parsedefs = mkconslist(error, mkconslist(report, parsedefs));
    yyreports.push_back({key, args.size() > 0 ? args.begin()->text : "", static_cast<nattype>(line)});
}

void yyerror(const char *key, const char *arg) {
    if (arg == nullptr) yyerror(key, std::initializer_list<yyarg>{});
    else yyerror(key, {yyarg(arg)});
}

}  // namespace tarno
