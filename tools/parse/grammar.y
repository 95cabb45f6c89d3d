/* The grammar of the three languages: one LALR(1) grammar whose parser reads
   one paragraph of a document, or one phrase named by its start token, per
   call, and leaves what it made on parsedefs.  Predicates and expressions
   share one grammar of formulas; the context converts them.  The actions are
   short; the longer ones call the helpers in actions.h.

   The generated parser is the C skeleton compiled as C++.  Its external
   names carry the prefix zz so that they do not meet the lexer's own yylval;
   tarno::yyparse is the entry (parser.cpp).  The lexer is reached through a
   wrapper that first mirrors the parser's error-recovery status, which the
   lexer's syntaxerrrecovery reads between paragraphs. */

%code top {
// Before bison's renaming macros, which would rename the lexer's own names.
#include "actions.h"
}

%code requires {
#include "actions.h"
}

%code {
using namespace tarno;
// Each token is asked for with the recovery status, which is mirrored for
// the lexer; the token's value, always a 32-bit cell, goes into the
// parser's, where the member the token's type names reads it.
#define zzlex() static_cast<int>(grammartoken(yyerrstatus, &zzlval.val))
void zzerror(const char *message);
// Both stacks hold 500 entries and do not grow.
#define YYINITDEPTH 500
#define YYMAXDEPTH 500
// The end of a paragraph: its cells pushed in text order unless it had a
// syntax error, the recovery ended, the call ended.
#define ENDPARAGRAPH(defs) do { pushparagraphs(defs); yyerrok; YYACCEPT; } while (0)
// The end of a directive line: its paragraph (bottom: none) pushed likewise.
#define ENDDIRECTIVE(def) ENDPARAGRAPH(lst(def))
// A malformed directive: reported, the rest of its line skipped unless the
// token that showed the error was the line's end, which is then used up.
#define DIRERROR(key) do { direrror(key, yychar); yychar = TK_ZZEMPTY; yyerrok; YYACCEPT; } while (0)
}

%define api.prefix {zz}
%define api.token.prefix {TK_}
/* A state reduces by default only when it has nothing else to do, so the
   reductions that end a paragraph read no token of the next one, and the
   actions that change token scopes run before the token they concern is
   lexed.  Any conflict fails the build: %expect 0 also refuses every
   reduce/reduce conflict. */
%define lr.default-reduction consistent
%expect 0

%union {
    tarno::nattype val;
    tarno::celltype acon, adec, aexp, agg, anam, astm, body;
    tarno::ordtype boole;
    tarno::celltype bra;
    tarno::ordtype cat;
    tarno::celltype cmstm, dec, decls, decor, def, fix, fret, frm, hyp, jok, list, name, names, natbox;
    tarno::nattype nat;
    tarno::celltype pair, parent, pass, pat, pred;
    tarno::ordtype qnt;
    tarno::celltype ran, renm, renms, sch, slot, sym, tab, tac, taf, term, terms, trip, type, unit, univ,
        word, wsym;
}

/* The named tokens, each with its number in the lexer's token table. */
%token <decor> STROKE 267
%token <name> NAME 269 I 270 PRE 271 POST 272 L 273 EL 274 ES 275 SS 276 ER 277 SR 278
%token <name> ERE 279 SRE 280 IP 281 PREP 282 POSTP 283 LP 284 ELP 285 ERP 286 SRP 287
%token <name> EREP 288 SREP 289
%token <wsym> STRING 290
%token <univ> UNIVERSAL 291
%token <name> TACPAR 350 JOKDECL 351 JOKDECLS 352 JOKGOAL 353 JOKNAME 354 JOKNAMES 355
%token <name> JOKPRED 356 JOKSTXT 357 JOKEXPR 358 JOKEXPRS 359 JOKSTR 360 JOKTYPE 361
%token <name> JOKDECN 362 JOKRENMS 363 JOKNUMB 364
%token DECSTART 257 DECLSSTART 258 DECORSTART 259 DOCSTART 260 NAMESTART 261 PREDSTART 262 STXTSTART 263 TACSTART 264
%token TERMSTART 265 TERMSSTART 266 WORD 268 AX 292 GENAX 293 SCH 294 GENSCH 295 ZED 296
%token THEOREM 297 NAMEDTHEOREM 298 END 299 DIREND 300 EXPAND 301 REFINE 302 UNIT 303 TACTIC 304
%token ABBREV 305 TAME 306 FILE 307 ROOTPATH 308 OPERATOR 309 INDEX 310 JUMP 311 KNOB 312
%token QUIET 313 RECKLESS 314 RELATION 315 FUNCTION 316 GENERIC 317 LEFTASSOC 318 RIGHTASSOC 319 COMMACOMMA 320
%token SECTION 321 PARENTS 322 DEFEQ 323 FREEEQ 324 TURNSTILE 325 DAGGER 326 DECLCOMMA 327 STXTBRA 328
%token FORALL 329 EXISTS 330 EXISTS1 331 FALSE 332 TRUE 333 COMMENT 334 LDATA 335 RDATA 336
%token LBINDBRA 337 RBINDBRA 338 LAMBDA 339 MU 340 LET 341 THETA 342 IF 343 THEN 344
%token MEM 345 UNDECOR 346 RESERVED347 347 LINE 348 RESERVED349 349 TACDECL 365 TACDECLS 366 TACEXPR 367
%token TACEXPRS 368 TACGOAL 369 TACNAME 370 TACNAMES 371 TACPRED 372 TACSTXT 373 TACSTR 374 TACTYPE 375
%token TACDECN 376 TACRENMS 377 TACNUMB 378 WILDDECL 379 WILDDECLS 380 WILDNAME 381 WILDNAMES 382 WILDPRED 383
%token WILDRENMS 384 WILDSTXT 385 WILDEXPR 386 WILDEXPRS 387 WILDTYPE 388 WILDSTR 389 WILDNUMB 390 REC 391
%token PLUSPLUS 392 MAP 393 BARBAR 394 RESERVED395 395 SKIP 396 FAIL 397 PATGOAL 398 PATANTE 399
%token PATCONS 400 MATCH 401 COLONCOLON 402 CONSEQUENT 403 ANTECEDENT 404 PARSEEXPR 405 PARSEEXPRS 406 PARSEPRED 407
%token PARSEDECL 408 PARSEDECLS 409 PARSENAME 410 PARSESTXT 411 DECLSBEFORE 412 DECLSAFTER 413 TYPEOF 414 DECLOF 415
%token DECNOF 416 DOTDOT 417 NOTEQ 418 BECOMES 419 LESSEQ 420 BOX 421 ARROW 422 GREATEREQ 423
%token FWARRAY 424 FWAT 425 FWBEGIN 426 FWBODY 427 FWCASE 428 FWCONSTANT 429 FWDELTA 430 FWDIGITS 431
%token FWELSE 432 FWELSIF 433 FWEND 434 FWEXIT 435 FWFOR 436 FWFUNCTION 437 FWIF 438 FWIN 439
%token FWIS 440 FWLIMITED 441 FWLOOP 442 FWNULL 443 FWOF 444 FWOTHERS 445 FWOUT 446 FWPACKAGE 447
%token FWPROCEDURE 448 FWPRIVATE 449 FWRANGE 450 FWRECORD 451 FWRENAMES 452 FWRETURN 453 FWREVERSE 454 FWSEPARATE 455
%token FWSUBTYPE 456 FWTHEN 457 FWTYPE 458 FWUSE 459 FWWHEN 460 FWWHILE 461 FWWITH 462 FWUNTIL 463
%token POWER 464 FWABS 465 AND 466 NOT 467 OR 468 XOR 469 FWMOD 470 FWREM 471
%token ANUMERAL 472 RESERVED473 473 TYPEMARK 474 PROCNAME 475 FUNCNAME 476 SLOTSTMTS 477 SLOTPRIVDECLS 478 SLOTVISDECLS 479
%token SLOTBODYDECLS 480 WEBSTMT 481 DELTA 482 AS 483 SPOT 484 IFF 485 IMPLIES 486 TACSEMI 487
%token RESERVED488 488 RESERVED489 489 RESERVED490 490 ELSE 491 ZOV 492 SCHCOMP 493 SCHPIPE 494 SCHHIDE 495
%token SCHPROJ 496 ZPRE 497 ZPOST 498
%token NL 10

/* Precedence, loosest first.  The bodies of quantifiers and the patterns
   "as" extend as far right as they can; relations bind looser than the
   schema operators, which bind looser than the function and generic
   operators; application by juxtaposition and the postfix forms of a
   primary bind tightest, and a '[' after a primary attaches to it (f x [T]
   is f (x [T])). */
%precedence SPOT AS
%left NL ';'
%left IFF
%right IMPLIES
%left OR XOR
%left AND NOT
%left MEM IP POSTP ELP PREP EREP SREP
%left ZOV
%left SCHCOMP
%left SCHPIPE
%left SCHHIDE
%left SCHPROJ
%left ZPRE ZPOST
%left I POST EL PRE ERE SRE
%left TACSEMI
%left '!'
%left STROKE
%left '.' THETA
%nonassoc APPLY
%nonassoc '['

%type <list> strokes formallist genparsx declnames namelist opname prefixname postfixname infixname
%type <list> nofixname namemiddle exprlist bindinglist renamelist
%type <pair> genpars templateargs
%type <sch> schematext bracketschematext jokstxt
%type <decls> optdecls decls decllist basicdecl decl declstail bindings
%type <dec> formal binding
%type <names> names optnames
%type <frm> name formula opform application primary formulaseq optexprs exprs
%type <name> plainname selname
%type <natbox> numeral
%type <pred> predicate
%type <term> expression
%type <renms> renames
%type <renm> rename
%type <qnt> quantifier
%type <cmstm> zspecbody
%type <names> zspecframe
%type <def> formalpara axbox schbox conjecture sectionhead templatepara programpara tacticpara
%type <def> zeditem givensets freetypes zeddecl
%type <list> zeditems freetypelist branches hypschemas optpredlist predlist parentlist templates
%type <list> reltemplate pretemplate posttemplate intemplate nofixtemplate
%type <fret> freetype
%type <dec> freetypename
%type <bra> branch
%type <pair> gentemplate genprefix genpostfix geninfix gennofix genmiddle
%type <word> conjhead sectionname
%type <hyp> hyp
%type <parent> parent
%type <fix> template
%type <cat> opcategory
%type <boole> assoc
%type <val> precedence

%%

/* ---------------------------------------------------------------- start */

start
    : DOCSTART paragraphs
    | DOCSTART
    | paragraphs
    | %empty
    | PREDSTART predicate
        { pushparsedef(mkaxidef(con::omitbox, nil, nil, mktextsch(mknildecls(), $2))); }
    | PREDSTART error                   { report("S_BADPRED"); yyerrok; }
    | TERMSTART expression              { pushparsedef(mktermdef($2)); }
    | TERMSTART error                   { report("S_BADEXPR"); yyerrok; }
    | STXTSTART schematext              { pushparsedef(mkaxidef(con::omitbox, nil, nil, $2)); }
    | STXTSTART error                   { report("S_BADSTXT"); yyerrok; }
    | DECSTART basicdecl
        { pushparsedef(mkaxidef(con::omitbox, nil, nil, mkdeclssch($2))); }
    | DECSTART error                    { report("S_BADDECL"); yyerrok; }
    | DECLSSTART optdecls
        { pushparsedef(mkaxidef(con::omitbox, nil, nil, mkdeclssch($2))); }
    | DECLSSTART error                  { report("S_BADDECLS"); yyerrok; }
    | TERMSSTART optexprs               { pushparsedef(mktermdef(mksetterm(frm2terms($2)))); }
    | TERMSSTART error                  { report("S_BADEXPRS"); yyerrok; }
    | TACSTART error                    { report("S_BADTAC"); yyerrok; }
    | NAMESTART name
        { pushparsedef(mkjumpdef(mkrefterm(namefrm_name($2), mknilterms()))); }
    | NAMESTART error                   { report("S_BADNAME"); yyerrok; }
    | DECORSTART strokes
        { pushparsedef(mkjumpdef(mkrefterm(mklitname(bottom, reverse($2)), mknilterms()))); }
    | DECORSTART error                  { report("S_BADDECOR"); yyerrok; }
    ;

strokes
    : strokes STROKE                    { $$ = mkconslist($2, $1); }
    | STROKE                            { $$ = mkconslist($1, nil); }
    ;

paragraphs
    : paragraphs paragraph
    | paragraph
    ;

/* ---------------------------------------------------------------- paragraphs */

/* Each paragraph ends the call as soon as its last token is shifted: the
   states that reduce these rules do so by default, so no token of the next
   paragraph is read.  A paragraph with a syntax error is dropped and the
   recovery ends with it. */
paragraph
    : formalpara END                    { ENDPARAGRAPH(lst($1)); }
    | ZED zeditems END                  { ENDPARAGRAPH(reverse($2)); }
    | directive
    | programpara END                   { ENDPARAGRAPH(lst($1)); }
    | tacticpara
    ;

/* Until the grammar of program and tactic paragraphs exists, they are
   skipped to their end and the call ends; nothing is pushed. */
programpara
    : progopener                        { skipparagraph(tok::END); YYACCEPT; }
    ;
progopener: UNIT | REFINE | EXPAND ;
tacticpara
    : TACTIC                            { skipparagraph(tok::END); YYACCEPT; }
    ;

formalpara: axbox | schbox | conjecture | sectionhead | templatepara ;

axbox
    : AX schematext                     { $$ = quietdef(mkaxidef(con::anonbox, nil, nil, $2)); }
    | GENAX genpars schematext
        { $$ = quietdef(mkaxidef(con::anonbox, pair_left($2), pair_right($2), $3)); }
    | GENAX error                       { report("S_BADGENAX"); $$ = bottom; }
    ;

schbox
    : SCH plainname schematext          { $$ = schboxdef($2, bottom, $3); }
    | GENSCH plainname genpars schematext
                                        { $$ = schboxdef($2, $3, $4); }
    | SCH error                         { report("S_BADSCH"); $$ = bottom; }
    | GENSCH error                      { report("S_BADGENSCH"); $$ = bottom; }
    ;

/* ---------------------------------------------------------------- the items of a zed box */

/* The paragraphs of the items, newest first. */
zeditems
    : zeditems NL zeditem               { $$ = mkconslist($3, $1); }
    | zeditem                           { $$ = mkconslist($1, nil); }
    ;

zeditem: givensets | freetypes | zeddecl ;

givensets: genparsx                     { $$ = quietdef(mkgivdef($1)); } ;

freetypes: freetypelist                 { $$ = quietdef(mkdatdef(reverse($1))); } ;

/* Newest first. */
freetypelist
    : freetypelist '&' freetype         { $$ = mkconslist($3, $1); }
    | freetypelist '&' error            { report("S_FREEAMPER"); $$ = $1; }
    | freetype                          { $$ = mkconslist($1, nil); }
    ;

freetype
    : freetypename FREEEQ branches      { $$ = mkfret($1, reverse($3)); }
    | freetypename FREEEQ error         { report("S_FREEBRANCHES"); $$ = mkfret($1, nil); }
    ;

freetypename: plainname                 { $$ = mkgendec($1); } ;

/* Newest first. */
branches
    : branches '|' branch               { $$ = mkconslist($3, $1); }
    | branches '|' error                { report("S_FREEBRANCH"); $$ = $1; }
    | branch                            { $$ = mkconslist($1, nil); }
    ;

branch
    : name LDATA expression RDATA
        { $$ = mkbra(mkvardec(namefrm_name($1), FALSEBOOLE, mktyte($3)), bottom); }
    | name LDATA expression error
        { report("S_CLANG"); $$ = mkbra(mkvardec(namefrm_name($1), FALSEBOOLE, mktyte($3)), bottom); }
    | name LDATA error
        { report("S_FREEEXPR"); $$ = mkbra(mkvardec(namefrm_name($1), FALSEBOOLE, bottom), bottom); }
    | expression                        { $$ = exprbranch($1); }
    ;

zeddecl
    : gentemplate DEFEQ expression      { $$ = templateabbrev($1, $3); }
    | name genpars DEFEQ expression     { $$ = genericabbrev(namefrm_name($1), $2, $4); }
    | decl                              { $$ = quietdef(mkaxidef(con::omitbox, nil, nil, mkdeclssch($1))); }
    ;

/* A generic operator and its parameters: the pair of the word list (the
   operator words and the markers in text order) and the parameter names in
   text order. */
gentemplate: genprefix | genpostfix | geninfix | gennofix ;

genprefix
    : PRE NAME                          { $$ = mkpair(lst($1, normrandname), lst($2)); }
    | L genmiddle NAME ERE NAME
        { $$ = mkpair(cat(lst($1), targwords($2), lst(normrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    | L genmiddle NAME SRE NAME
        { $$ = mkpair(cat(lst($1), targwords($2), lst(seqrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    ;

genpostfix
    : NAME POST                         { $$ = mkpair(lst(normrandname, $2), lst($1)); }
    | NAME EL genmiddle NAME ER
        { $$ = mkpair(cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    | NAME EL genmiddle NAME SR
        { $$ = mkpair(cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    ;

geninfix
    : NAME I NAME                       { $$ = mkpair(lst(normrandname, $2, normrandname), lst($1, $3)); }
    | NAME EL genmiddle NAME ERE NAME
        { $$ = mkpair(cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    | NAME EL genmiddle NAME SRE NAME
        { $$ = mkpair(cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    ;

gennofix
    : L genmiddle NAME ER
        { $$ = mkpair(cat(lst($1), targwords($2), lst(normrandname, $4)), cat(targops($2), lst($3))); }
    | L genmiddle NAME SR
        { $$ = mkpair(cat(lst($1), targwords($2), lst(seqrandname, $4)), cat(targops($2), lst($3))); }
    ;

/* The middle words and parameters, kept as a template application's. */
genmiddle
    : genmiddle NAME ES                 { $$ = targmore($1, normrandname, $3, $2); }
    | genmiddle NAME SS                 { $$ = targmore($1, seqrandname, $3, $2); }
    | %empty                            { $$ = mkpair(nil, nil); }
    ;

/* ---------------------------------------------------------------- conjectures */

conjecture
    : conjhead hyp TURNSTILE optpredlist
                                        { $$ = conjdef($1, bottom, $2, $4, true); }
    | conjhead genpars optnl hyp TURNSTILE optpredlist
                                        { $$ = conjdef($1, $2, $4, $6, true); }
    | conjhead hyp TURNSTILE error      { report("S_CONJCONCS"); $$ = conjdef($1, bottom, $2, bottom, false); }
    | conjhead error
        { report("S_CONJHYP"); $$ = conjdef($1, bottom, mkhyp(nil, nil), bottom, false); }
    | conjhead genpars optnl hyp TURNSTILE error
                                        { report("S_GENCONJCONCS"); $$ = conjdef($1, $2, $4, bottom, false); }
    | conjhead genpars error
        { report("S_GENCONJHYP"); $$ = conjdef(bottom, bottom, mkhyp(nil, nil), bottom, false); }
    ;

conjhead
    : NAMEDTHEOREM plainname            { $$ = undecorated($2, "S_CONJNODECOR"); }
    | THEOREM                           { $$ = bottom; }
    ;

hyp
    : hypschemas '|' predlist           { $$ = mkhyp(reverse($1), reverse($3)); }
    | hypschemas                        { $$ = mkhyp(reverse($1), nil); }
    ;

/* The schemas newest first; an empty declaration list makes none. */
hypschemas
    : hypschemas DAGGER optdecls        { $$ = hypschema($1, $3); }
    | optdecls                          { $$ = hypschema(nil, $1); }
    ;

optpredlist
    : predlist                          { $$ = reverse($1); }
    | %empty                            { $$ = nil; }
    ;

/* Newest first. */
predlist
    : predlist ',' predicate            { $$ = mkconslist($3, $1); }
    | predlist ',' error                { report("S_PREDSPRED"); $$ = $1; }
    | predicate                         { $$ = mkconslist($1, nil); }
    ;

optnl: NL | %empty ;

/* ---------------------------------------------------------------- section headers */

sectionhead
    : ZED SECTION sectionname PARENTS parentlist
                                        { $$ = quietdef(mksectdef($3, reverse($5))); }
    | ZED SECTION sectionname PARENTS   { $$ = quietdef(mksectdef($3, nil)); }
    | ZED SECTION sectionname           { $$ = quietdef(mksectdef($3, nil)); }
    ;

sectionname: plainname                  { $$ = undecorated($1, "S_SECTIONNODECOR"); } ;

/* Newest first. */
parentlist
    : parentlist ',' parent             { $$ = mkconslist($3, $1); }
    | parent                            { $$ = mkconslist($1, nil); }
    ;

parent: plainname                       { $$ = mkparent(undecorated($1, "S_PARENTNODECOR")); } ;

/* ---------------------------------------------------------------- operator templates */

templatepara: ZED templates             { $$ = quietdef(mkfixdef(reverse($2))); } ;

/* Newest first. */
templates
    : templates declsep template        { $$ = mkconslist($3, $1); }
    | templates declsep error           { report("S_OPTABLESOPTABLE"); $$ = $1; }
    | template                          { $$ = mkconslist($1, nil); }
    ;

template
    : RELATION reltemplate              { $$ = maketemplate(RELCAT, 0, TRUEBOOLE, $2); }
    | RELATION error                    { report("S_RELATIONTEMP"); $$ = bottom; }
    | opcategory precedence assoc intemplate
                                        { $$ = maketemplate($1, $2, $3, $4); }
    | opcategory pretemplate            { $$ = maketemplate($1, PREFIXPREC, FALSEBOOLE, $2); }
    | opcategory posttemplate           { $$ = maketemplate($1, POSTFIXPREC, TRUEBOOLE, $2); }
    | opcategory nofixtemplate          { $$ = maketemplate($1, NOFIXPREC, TRUEBOOLE, $2); }
    | opcategory error
        { report($1 == FUNCAT ? "S_FUNCTIONTEMP" : "S_GENERICTEMP"); $$ = bottom; }
    ;

opcategory
    : FUNCTION                          { $$ = FUNCAT; }
    | GENERIC                           { $$ = GENCAT; }
    ;

assoc
    : LEFTASSOC                         { $$ = TRUEBOOLE; }
    | RIGHTASSOC                        { $$ = FALSEBOOLE; }
    ;

precedence: numeral                     { $$ = precedenceof($1); } ;

reltemplate: pretemplate | posttemplate | intemplate | nofixtemplate ;

pretemplate: '(' prefixname ')'         { $$ = $2; } ;
posttemplate: '(' postfixname ')'       { $$ = $2; } ;
intemplate: '(' infixname ')'           { $$ = $2; } ;
nofixtemplate: '(' nofixname ')'        { $$ = $2; } ;

/* ---------------------------------------------------------------- directives */

/* A directive line ends the call on every path.  An error skips the rest
   of its line (unless the token that showed it was the line's end) and
   ends the recovery. */
directive
    : FILE STRING numeral DIREND        { ENDDIRECTIVE(filedirective($2, $3)); }
    | FILE DIREND                       { ENDDIRECTIVE(bottom); }
    | FILE STRING numeral error         { DIRERROR("S_FILENL"); }
    | FILE STRING error                 { DIRERROR("S_FILENAT"); }
    | FILE error                        { DIRERROR("S_FILEFILE"); }
    | LINE numeral DIREND               { ENDDIRECTIVE($2 == bottom ? bottom : mklinedef(natbox_val($2))); }
    | LINE numeral error                { DIRERROR("S_LINENL"); }
    | LINE error                        { DIRERROR("S_LINENAT"); }
    | OPERATOR NAME NAME DIREND         { ENDDIRECTIVE(operdirective($2, $3)); }
    | OPERATOR NAME NAME error          { DIRERROR("S_OPERNL"); }
    | OPERATOR NAME error               { DIRERROR("S_OPERTOK"); }
    | OPERATOR error                    { DIRERROR("S_OPERWORD"); }
    | ROOTPATH STRING DIREND            { ENDDIRECTIVE(rootdirective($2)); }
    | ROOTPATH DIREND                   { ENDDIRECTIVE(bottom); }
    | ROOTPATH STRING error             { DIRERROR("S_ROOTNL"); }
    | ROOTPATH error                    { DIRERROR("S_ROOTFILE"); }
    | JUMP name DIREND
        { ENDDIRECTIVE(quietdef(mkjumpdef(mkrefterm(namefrm_name($2), mknilterms())))); }
    | JUMP name '.' selname DIREND
        { ENDDIRECTIVE(quietdef(mkjumpdef(mkselterm(mkrefterm(namefrm_name($2), mknilterms()), refnameof($4))))); }
    | JUMP error                        { DIRERROR("S_JUMPNAME"); }
    | KNOB plainname DIREND             { ENDDIRECTIVE(quietdef(mklinkdef(mkvardec($2, TRUEBOOLE, bottom)))); }
    | KNOB error                        { DIRERROR("S_KNOBNAME"); }
    | INDEX DIREND                      { ENDDIRECTIVE(quietdef(mkindexdef())); }
    | INDEX error                       { DIRERROR("S_INDEXNL"); }
    | QUIET numeral DIREND              { quietdirective($2); ENDDIRECTIVE(bottom); }
    | QUIET error                       { DIRERROR("S_QUIET01"); }
    | RECKLESS numeral DIREND           { ENDDIRECTIVE(reckdirective($2)); }
    | RECKLESS error                    { DIRERROR("S_RECK01"); }
    | ABBREV name DIREND                { ENDDIRECTIVE(mkabbrdef(namefrm_name($2))); }
    | ABBREV error                      { DIRERROR("S_ABBREVNAME"); }
    | TAME name DIREND                  { ENDDIRECTIVE(mktamedef(namefrm_name($2))); }
    | TAME error                        { DIRERROR("S_TAMENAME"); }
    ;

/* ---------------------------------------------------------------- generic parameters */

genpars
    : '[' formallist DAGGER formallist ']'  { $$ = mkpair(reverse($2), reverse($4)); }
    | '[' DAGGER formallist ']'             { $$ = mkpair(nil, reverse($3)); }
    | genparsx                              { $$ = mkpair($1, nil); }
    ;

/* formals: the list in text order */
genparsx
    : '[' formallist ']'                { $$ = reverse($2); }
    | '[' formallist error              { report("S_PARAMSCLSQR"); $$ = reverse($2); }
    | '[' error                         { report("S_PARAMS"); $$ = nil; }
    ;

formallist
    : formallist ',' formal             { $$ = mkconslist($3, $1); }
    | formallist ',' error              { report("S_LISTNAME"); $$ = $1; }
    | formal                            { $$ = mkconslist($1, nil); }
    ;

formal: plainname                       { $$ = mkgendec($1); } ;

/* ---------------------------------------------------------------- schema texts */

schematext
    : optdecls '|' predicate            { $$ = mktextsch($1, $3); }
    | optdecls '|' error                { report("S_STXTPRED"); $$ = mkdeclssch($1); }
    | optdecls                          { $$ = mkdeclssch($1); }
    | jokstxt
    ;

jokstxt
    : JOKSTXT                           { $$ = mkjoksch($1); }
    | '(' JOKSTXT ')'                   { $$ = mkjoksch($2); setjokschone($$, TRUEBOOLE); }
    | JOKSTXT AS schematext             { $$ = mkassch(mkjoksch($1), $3); }
    | WILDSTXT                          { $$ = mkwildsch(); }
    ;

/* Inside braces and after a '[' that opens a schema text, where a lone
   expression would be a set or an instantiation. */
bracketschematext
    : optdecls '|' predicate            { $$ = mktextsch($1, $3); }
    | decllist declsep basicdecl        { $$ = mkdeclssch(declsof(declspush($1, $3), mknildecls())); }
    | decllist declsep declstail        { $$ = mkdeclssch(declsof($1, $3)); }
    | decllist declsep error            { report("S_DECLSDECL"); $$ = mkdeclssch(declsof($1, mknildecls())); }
    | decl                              { $$ = mkdeclssch($1); }
    | declstail                         { $$ = mkdeclssch($1); }
    | jokstxt
    ;

optdecls
    : decls
    | %empty                            { $$ = mknildecls(); }
    ;

decls
    : decllist                          { $$ = declsof($1, mknildecls()); }
    | decllist declsep declstail        { $$ = declsof($1, $3); }
    | declstail
    ;

/* A joker, or a wildcard, that ends a declaration list. */
declstail
    : JOKDECLS                          { $$ = mkjokdecls($1); }
    | '(' JOKDECLS ')'                  { $$ = mkjokdecls($2); setjokdeclsone($$, TRUEBOOLE); }
    | JOKDECLS AS optdecls              { $$ = mkasdecls(mkjokdecls($1), $3); }
    | WILDDECLS                         { $$ = mkwilddecls(); }
    ;

/* Newest first while it grows. */
decllist
    : decllist declsep basicdecl        { $$ = declspush($1, $3); }
    | decllist declsep error            { report("S_DECLSDECL"); $$ = $1; }
    | basicdecl                         { $$ = declspush(mknildecls(), $1); }
    ;

declsep: ';' | NL ;

basicdecl
    : decl
    | expression                        { $$ = inclusion($1); }
    ;

decl
    : declnames ':' expression          { $$ = namedecls($1, FALSEBOOLE, $3); }
    | declnames ':' error               { report("S_COLONEXPR"); $$ = mknildecls(); }
    | declnames DEFEQ expression        { $$ = namedecls($1, TRUEBOOLE, $3); }
    | declnames DEFEQ error             { report("S_EQEQEXPR"); $$ = mknildecls(); }
    | JOKDECL                           { $$ = mkconsdecls(mkjokdec($1), mknildecls()); }
    | '(' JOKDECL ')'
        { celltype d = mkjokdec($2); setjokdecone(d, TRUEBOOLE); $$ = mkconsdecls(d, mknildecls()); }
    | JOKDECL AS basicdecl              { $$ = asdecl($1, $3); }
    | WILDDECL                          { $$ = mkconsdecls(mkwilddec(), mknildecls()); }
    ;

/* The names, newest first. */
declnames
    : declnames DECLCOMMA name          { $$ = mkconslist(namefrm_name($3), $1); }
    | declnames DECLCOMMA error         { report("S_DECNAMESDECNAME"); $$ = $1; }
    | name                              { $$ = mkconslist(namefrm_name($1), nil); }
    ;

/* ---------------------------------------------------------------- names */

names
    : namelist                          { $$ = namesof($1, mknilnames()); }
    | namelist ',' JOKNAMES             { $$ = namesof($1, mkjoknames($3)); }
    | namelist ',' '(' JOKNAMES ')'     { $$ = namesof($1, onejoknames($4)); }
    | namelist ',' JOKNAMES AS names    { $$ = namesof($1, mkasnames(mkjoknames($3), $5)); }
    | namelist ',' WILDNAMES            { $$ = namesof($1, mkwildnames()); }
    | JOKNAMES                          { $$ = mkjoknames($1); }
    | '(' JOKNAMES ')'                  { $$ = onejoknames($2); }
    | JOKNAMES AS names                 { $$ = mkasnames(mkjoknames($1), $3); }
    | WILDNAMES                         { $$ = mkwildnames(); }
    ;

optnames
    : names
    | %empty                            { $$ = mknilnames(); }
    ;

/* Newest first. */
namelist
    : namelist ',' name                 { $$ = mkconslist(namefrm_name($3), $1); }
    | namelist ',' error                { report("S_REFNAMESREFNAME"); $$ = $1; }
    | name                              { $$ = mkconslist(namefrm_name($1), nil); }
    ;

name
    : plainname                         { $$ = mknamefrm($1); }
    | opname                            { $$ = mknamefrm(mkopname($1)); }
    | JOKNAME                           { $$ = mknamefrm(mkjokname($1)); }
    | JOKNAME AS name                   { $$ = mknamefrm(mkasname(mkjokname($1), namefrm_name($3))); }
    | WILDNAME                          { $$ = mknamefrm(mkwildname()); }
    ;

selname
    : plainname
    | '(' opname ')'                    { $$ = selopname($2); }
    | '(' '_' MEM '_' ')'               { report("S_REFMEM"); $$ = mklitname(memword, nil); }
    | JOKNAME                           { $$ = mkjokname($1); }
    | JOKNAME AS selname                { $$ = mkasname(mkjokname($1), $3); }
    | WILDNAME                          { $$ = mkwildname(); }
    ;

plainname: NAME                         { checkbalancedname($1); $$ = $1; } ;

/* Operator names: the words and the operand markers in text order. */
opname: prefixname | postfixname | infixname | nofixname ;

prefixname
    : PRE '_'                           { $$ = lst($1, normrandname); }
    | PREP '_'                          { $$ = lst($1, normrandname); }
    | L namemiddle '_' ERE '_'          { $$ = cat(lst($1), reverse($2), lst(normrandname, $4, normrandname)); }
    | L namemiddle COMMACOMMA SRE '_'   { $$ = cat(lst($1), reverse($2), lst(seqrandname, $4, normrandname)); }
    | LP namemiddle '_' EREP '_'        { $$ = cat(lst($1), reverse($2), lst(normrandname, $4, normrandname)); }
    | LP namemiddle COMMACOMMA SREP '_' { $$ = cat(lst($1), reverse($2), lst(seqrandname, $4, normrandname)); }
    ;

postfixname
    : '_' POST                          { $$ = lst(normrandname, $2); }
    | '_' POSTP                         { $$ = lst(normrandname, $2); }
    | '_' EL namemiddle '_' ER          { $$ = cat(lst(normrandname, $2), reverse($3), lst(normrandname, $5)); }
    | '_' EL namemiddle COMMACOMMA SR   { $$ = cat(lst(normrandname, $2), reverse($3), lst(seqrandname, $5)); }
    | '_' ELP namemiddle '_' ERP        { $$ = cat(lst(normrandname, $2), reverse($3), lst(normrandname, $5)); }
    | '_' ELP namemiddle COMMACOMMA SRP { $$ = cat(lst(normrandname, $2), reverse($3), lst(seqrandname, $5)); }
    ;

infixname
    : '_' I '_'                         { $$ = lst(normrandname, $2, normrandname); }
    | '_' IP '_'                        { $$ = lst(normrandname, $2, normrandname); }
    | '_' EL namemiddle '_' ERE '_'
        { $$ = cat(lst(normrandname, $2), reverse($3), lst(normrandname, $5, normrandname)); }
    | '_' EL namemiddle COMMACOMMA SRE '_'
        { $$ = cat(lst(normrandname, $2), reverse($3), lst(seqrandname, $5, normrandname)); }
    | '_' ELP namemiddle '_' EREP '_'
        { $$ = cat(lst(normrandname, $2), reverse($3), lst(normrandname, $5, normrandname)); }
    | '_' ELP namemiddle COMMACOMMA SREP '_'
        { $$ = cat(lst(normrandname, $2), reverse($3), lst(seqrandname, $5, normrandname)); }
    ;

nofixname
    : L namemiddle '_' ER               { $$ = cat(lst($1), reverse($2), lst(normrandname, $4)); }
    | L namemiddle COMMACOMMA SR        { $$ = cat(lst($1), reverse($2), lst(seqrandname, $4)); }
    | LP namemiddle '_' ERP             { $$ = cat(lst($1), reverse($2), lst(normrandname, $4)); }
    | LP namemiddle COMMACOMMA SRP      { $$ = cat(lst($1), reverse($2), lst(seqrandname, $4)); }
    ;

/* Newest first. */
namemiddle
    : namemiddle '_' ES                 { $$ = mkconslist($3, mkconslist(normrandname, $1)); }
    | namemiddle COMMACOMMA SS          { $$ = mkconslist($3, mkconslist(seqrandname, $1)); }
    | %empty                            { $$ = nil; }
    ;

numeral: UNIVERSAL                      { $$ = numeralbox($1); } ;

/* ---------------------------------------------------------------- predicates and expressions */

predicate
    : formula                           { $$ = $1 == bottom ? bottom : frm2pred($1); }
    | predicate NL predicate            { $$ = mklogpred(mkandlog(NLAND), $1, $3); }
    | predicate NL error                { report("S_PREDSNL"); $$ = $1; }
    | predicate ';' predicate           { $$ = mklogpred(mkandlog(SEMIAND), $1, $3); }
    | predicate ';' error               { report("S_PREDSSEMI"); $$ = $1; }
    | NL                                { $$ = mknlpred(bottom); }
    ;

expression: formula                     { $$ = conv($1); } ;

/* ---------------------------------------------------------------- formulas */

formula
    : IF predicate THEN expression ELSE formula %prec MEM
                                        { $$ = mkiffrm($2, $4, conv($6)); }
    | IF predicate THEN expression error
                                        { report("S_IFELSE"); $$ = mkiffrm($2, $4, bottom); }
    | IF predicate error                { report("S_IFTHEN"); $$ = mkiffrm($2, bottom, bottom); }
    | quantifier schematext SPOT formula %prec SPOT
                                        { $$ = mkqntfrm($1, $2, $4); }
    | quantifier error                  { report("S_QUANTSTXT"); $$ = bottom; }
    | LAMBDA schematext SPOT formula %prec MEM
                                        { $$ = mklambdafrm($2, conv($4)); }
    | LAMBDA error                      { report("S_LAMBDASTXT"); $$ = bottom; }
    | MU schematext SPOT formula %prec MEM
                                        { $$ = mkchoicefrm($2, conv($4)); }
    | MU schematext SPOT error          { report("S_MUEXPR"); $$ = bottom; }
    | MU error                          { report("S_MUSTXT"); $$ = bottom; }
    | LET schematext SPOT formula %prec MEM
                                        { $$ = mkletfrm($2, conv($4)); }
    | LET schematext SPOT error         { report("S_LETEXPR"); $$ = bottom; }
    | LET error                         { report("S_LETSTXT"); $$ = bottom; }
    | formula IFF formula               { $$ = mklogfrm(mkifflog(), $1, $3); }
    | formula IFF error                 { report("S_IFFPRED"); $$ = $1; }
    | formula IMPLIES formula           { $$ = mklogfrm(mkimplog(), $1, $3); }
    | formula IMPLIES error             { report("S_IMPPRED"); $$ = $1; }
    | formula OR formula                { $$ = mklogfrm(mkorlog(), $1, $3); }
    | formula OR error                  { report("S_ORPRED"); $$ = $1; }
    | formula XOR formula               { $$ = mklogfrm(mkxorlog(), $1, $3); }
    | formula XOR error                 { report("S_XORPRED"); $$ = $1; }
    | formula AND formula               { $$ = mklogfrm(mkandlog(ANDAND), $1, $3); }
    | formula AND error                 { report("S_ANDPRED"); $$ = $1; }
    | NOT formula                       { $$ = mknegfrm($2); }
    | NOT error                         { report("S_NEGPRED"); $$ = mknegfrm(bottom); }
    | formula ZOV formula               { $$ = mkzovfrm($1, $3); }
    | formula ZOV error                 { report("S_ZOVEXPR"); $$ = $1; }
    | formula SCHCOMP formula           { $$ = mkfrcfrm($1, $3); }
    | formula SCHCOMP error             { report("S_FRCEXPR"); $$ = $1; }
    | formula SCHPIPE formula           { $$ = mkpipefrm($1, $3); }
    | formula SCHPIPE error             { report("S_PIPEEXPR"); $$ = $1; }
    | formula SCHPROJ formula           { $$ = mkprojfrm($1, $3); }
    | formula SCHPROJ error             { report("S_PROJEXPR"); $$ = $1; }
    | formula SCHHIDE '(' names ')'     { $$ = mkhidefrm($1, $4); }
    | formula SCHHIDE '(' names error   { report("S_HIDECLPAR"); $$ = mkhidefrm($1, $4); }
    | formula SCHHIDE '(' error         { report("S_HIDENAMES"); $$ = $1; }
    | formula SCHHIDE error             { report("S_HIDEOPPAR"); $$ = $1; }
    | ZPRE formula                      { $$ = mkzprefrm($2); }
    | ZPRE error                        { report("S_PREEXPR"); $$ = mkzprefrm(bottom); }
    | ZPOST formula                     { $$ = mkzpostfrm($2); }
    | ZPOST error                       { report("S_POSTEXPR"); $$ = mkzpostfrm(bottom); }
    | formula MEM formula               { $$ = memfrm($1, $3); }
    | formula MEM error                 { report("S_MEMEXPR"); $$ = $1; }
    | JOKEXPR AS formula %prec SPOT     { $$ = mkasfrm(mktermjokfrm($1), $3); }
    | JOKPRED AS formula %prec SPOT     { $$ = mkasfrm(mkpredjokfrm($1), $3); }
    | opform
    | application
    ;

/* The operator forms: each applies the reference to the operator named by
   the words met and the markers of its operand places, a relation form
   (words of the classes ending in P) as a relation. */
opform
    : formula I formula                 { $$ = opapp(FUNCAT, lst(normrandname, $2, normrandname), lst($1, $3)); }
    | formula I error                   { $$ = operror($2, $1); }
    | formula IP formula                { $$ = opapp(RELCAT, lst(normrandname, $2, normrandname), lst($1, $3)); }
    | formula IP error                  { $$ = operror($2, $1); }
    | PRE formula                       { $$ = opapp(FUNCAT, lst($1, normrandname), lst($2)); }
    | PRE error                         { $$ = operror($1, mktruefrm()); }
    | PREP formula                      { $$ = opapp(RELCAT, lst($1, normrandname), lst($2)); }
    | PREP error                        { $$ = operror($1, mktruefrm()); }
    | formula POST                      { $$ = opapp(FUNCAT, lst(normrandname, $2), lst($1)); }
    | formula POSTP                     { $$ = opapp(RELCAT, lst(normrandname, $2), lst($1)); }
    | L templateargs formula ERE formula
        { $$ = opapp(FUNCAT, cat(lst($1), targwords($2), lst(normrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    | L templateargs optexprs SRE formula
        { $$ = opapp(FUNCAT, cat(lst($1), targwords($2), lst(seqrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    | LP templateargs formula EREP formula
        { $$ = opapp(RELCAT, cat(lst($1), targwords($2), lst(normrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    | LP templateargs optexprs SREP formula
        { $$ = opapp(RELCAT, cat(lst($1), targwords($2), lst(seqrandname, $4, normrandname)), cat(targops($2), lst($3, $5))); }
    | L templateargs error              { $$ = operror(targlast($1, $2), mktruefrm()); }
    | LP templateargs error             { $$ = operror(targlast($1, $2), mktruefrm()); }
    | L templateargs formula ERE error  { $$ = operror($4, $3); }
    | LP templateargs formula EREP error { $$ = operror($4, $3); }
    | L templateargs optexprs SRE error { $$ = operror($4, mktruefrm()); }
    | LP templateargs optexprs SREP error { $$ = operror($4, mktruefrm()); }
    | formula EL templateargs formula ER
        { $$ = opapp(FUNCAT, cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    | formula EL templateargs optexprs SR
        { $$ = opapp(FUNCAT, cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    | formula ELP templateargs formula ERP
        { $$ = opapp(RELCAT, cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    | formula ELP templateargs optexprs SRP
        { $$ = opapp(RELCAT, cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5)), cat(lst($1), targops($3), lst($4))); }
    | formula EL templateargs formula ERE formula
        { $$ = opapp(FUNCAT, cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    | formula EL templateargs optexprs SRE formula
        { $$ = opapp(FUNCAT, cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    | formula ELP templateargs formula EREP formula
        { $$ = opapp(RELCAT, cat(lst(normrandname, $2), targwords($3), lst(normrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    | formula ELP templateargs optexprs SREP formula
        { $$ = opapp(RELCAT, cat(lst(normrandname, $2), targwords($3), lst(seqrandname, $5, normrandname)), cat(lst($1), targops($3), lst($4, $6))); }
    | formula EL templateargs error     { $$ = operror(targlast($2, $3), $1); }
    | formula ELP templateargs error    { $$ = operror(targlast($2, $3), $1); }
    | formula EL templateargs formula ERE error     { $$ = operror($5, $1); }
    | formula EL templateargs optexprs SRE error    { $$ = operror($5, $1); }
    | formula ELP templateargs formula EREP error   { $$ = operror($5, $1); }
    | formula ELP templateargs optexprs SREP error  { $$ = operror($5, $1); }
    ;

/* The middle words and operands of a template application, newest first. */
templateargs
    : templateargs formula ES           { $$ = targmore($1, normrandname, $3, $2); }
    | templateargs optexprs SS          { $$ = targmore($1, seqrandname, $3, $2); }
    | %empty                            { $$ = mkpair(nil, nil); }
    ;

quantifier
    : EXISTS                            { $$ = EXISTSQNT; }
    | EXISTS1                           { $$ = EXISTS1QNT; }
    | FORALL                            { $$ = FORALLQNT; }
    ;

application
    : application primary %prec APPLY   { $$ = $2 == bottom ? $1 : mkfappfrm($1, $2); }
    | primary %prec APPLY
    ;

/* ---------------------------------------------------------------- primaries */

primary
    : '{' optexprs '}'                  { $$ = mksetfrm(frm2terms(tfterms2($2))); }
    | '{' schematext SPOT formula '}'   { $$ = mkcompfrm($2, conv($4)); }
    | '{' bracketschematext '}'         { $$ = mkcompfrm($2, bottom); }
    | '{' error                         { report("S_OPBRACESTXT"); $$ = mksetfrm(mknilterms()); }
    | '(' formula ',' exprs ')'         { $$ = mktuplefrm(mkconsfrm($2, $4)); }
    | '(' formula ',' exprs error       { report("S_TUPLECLPAR"); $$ = mktuplefrm(mkconsfrm($2, $4)); }
    | '(' formula ',' error             { report("S_TUPLEEXPR"); $$ = mktuplefrm(mkconsfrm($2, mknilfrm())); }
    | '(' JOKEXPRS ')'                  { $$ = mktuplefrm(mktermsjokfrm($2)); }
    | '(' JOKEXPRS error                { report("S_TUPLEJOKCLPAR"); $$ = mktuplefrm(mktermsjokfrm($2)); }
    | '(' JOKEXPRS AS exprs ')'         { $$ = mktuplefrm(mkassfrm(mktermsjokfrm($2), $4)); }
    | '(' JOKEXPRS AS error             { report("S_ASPAT"); $$ = mktuplefrm(mktermsjokfrm($2)); }
    | '(' WILDEXPRS ')'                 { $$ = mktuplefrm(mkwildtermsfrm()); }
    | '(' WILDEXPRS error               { report("S_TUPLEWILDCLPAR"); $$ = mktuplefrm(mkwildtermsfrm()); }
    | '(' MU schematext ')'             { $$ = mkchoicefrm($3, bottom); }
    | '(' LET schematext ')'            { $$ = mkletfrm($3, bottom); }
    | LBINDBRA bindings RBINDBRA        { $$ = mkbindfrm($2); }
    | LBINDBRA bindings error           { report("S_BINDCLBIND"); $$ = mkbindfrm($2); }
    | LBINDBRA RBINDBRA                 { $$ = mkbindfrm(mknildecls()); }
    | LBINDBRA error                    { report("S_BINDBIND"); $$ = mkbindfrm(mknildecls()); }
    | STXTBRA bracketschematext ']'     { $$ = mkschfrm($2); }
    | STXTBRA bracketschematext error   { report("S_STXTCLSQR"); $$ = mkschfrm($2); }
    | '[' ']'                           { $$ = mkschfrm(mkdeclssch(mknildecls())); }
    | primary '.' selname               { $$ = mkselfrm($1, refnameof($3)); }
    | primary '.' numeral               { $$ = tupleselect($1, $3); }
    | primary '.' error                 { report("S_SELNAMENAT"); $$ = $1; }
    | primary STROKE                    { $$ = mkdecorfrm($1, $2); }
    | UNDECOR STROKE primary            { $$ = mkundecorfrm($2, $3); }
    | THETA primary                     { $$ = mkthetafrm($2, nil); }
    | THETA error                       { report("S_THETAEXPR"); $$ = bottom; }
    | primary '[' renames ']'           { $$ = mksrenmfrm($1, $3); }
    | primary '[' renames error         { report("S_RENMCLSQR"); $$ = $1; }
    | primary '[' exprs ']'             { $$ = instantiate($1, $3); }
    | primary '[' exprs error           { report("S_INSTCLSQR"); $$ = instantiate($1, $3); }
    | UNIVERSAL                         { $$ = number($1); }
    | STRING                            { $$ = mkstrfrm($1); }
    | '(' formulaseq ')'                { $$ = mkparenfrm($2); }
    | '(' formulaseq error              { report("S_CLPAR"); $$ = $2; }
    | selname                           { $$ = reference($1); }
    | FALSE                             { $$ = mkfalsefrm(); }
    | TRUE                              { $$ = mktruefrm(); }
    | COMMENT STRING                    { $$ = mknlfrm($2); }
    | COMMENT error                     { report("S_COMMENTSTR"); $$ = bottom; }
    | zspecbody                         { $$ = mkcmstmfrm($1); }
    | L templateargs formula ER
        { $$ = opapp(FUNCAT, cat(lst($1), targwords($2), lst(normrandname, $4)), cat(targops($2), lst($3))); }
    | L templateargs optexprs SR
        { $$ = opapp(FUNCAT, cat(lst($1), targwords($2), lst(seqrandname, $4)), cat(targops($2), lst($3))); }
    | LP templateargs formula ERP
        { $$ = opapp(RELCAT, cat(lst($1), targwords($2), lst(normrandname, $4)), cat(targops($2), lst($3))); }
    | LP templateargs optexprs SRP
        { $$ = opapp(RELCAT, cat(lst($1), targwords($2), lst(seqrandname, $4)), cat(targops($2), lst($3))); }
    | JOKEXPR                           { $$ = mktermjokfrm($1); }
    | JOKPRED                           { $$ = mkpredjokfrm($1); }
    | JOKSTR                            { $$ = mkstrjokfrm($1); }
    | JOKNUMB                           { $$ = mknumbjokfrm($1); }
    | JOKDECN                           { $$ = mkdecjokfrm($1); }
    | WILDEXPR                          { $$ = mkwildtermfrm(); }
    | WILDPRED                          { $$ = mkwildpredfrm(); }
    | WILDSTR                           { $$ = mkwildstrfrm(); }
    | WILDNUMB                          { $$ = mkwildnumbfrm(); }
    ;

/* The contents of parentheses: formulas, or predicates joined by line
   breaks and semicolons. */
formulaseq
    : formulaseq NL formulaseq          { $$ = mkconjfrm(mkandlog(NLAND), frm2pred($1), frm2pred($3)); }
    | formulaseq ';' formulaseq         { $$ = mkconjfrm(mkandlog(SEMIAND), frm2pred($1), frm2pred($3)); }
    | formulaseq NL error               { report("S_PREDSNL"); $$ = $1; }
    | formulaseq ';' error              { report("S_PREDSSEMI"); $$ = $1; }
    | formula
    | NL                                { $$ = mknlfrm(bottom); }
    ;

/* ---------------------------------------------------------------- lists, bindings, renamings */

optexprs
    : exprs
    | %empty                            { $$ = mknilfrm(); }
    ;

exprs
    : exprlist                          { $$ = frmsof($1, mknilfrm()); }
    | exprlist ',' JOKEXPRS             { $$ = frmsof($1, mktermsjokfrm($3)); }
    | exprlist ',' JOKEXPRS AS exprs    { $$ = frmsof($1, mkassfrm(mktermsjokfrm($3), $5)); }
    | exprlist ',' WILDEXPRS            { $$ = frmsof($1, mkwildtermsfrm()); }
    | JOKEXPRS                          { $$ = mktermsjokfrm($1); }
    | JOKEXPRS AS exprs                 { $$ = mkassfrm(mktermsjokfrm($1), $3); }
    | WILDEXPRS                         { $$ = mkwildtermsfrm(); }
    ;

/* Newest first. */
exprlist
    : exprlist ',' formula              { $$ = mkconslist($3, $1); }
    | exprlist ',' error                { report("S_FORMSFORM"); $$ = $1; }
    | formula                           { $$ = mkconslist($1, nil); }
    ;

bindings
    : bindinglist                       { $$ = decsof($1, mknildecls()); }
    | bindinglist DECLCOMMA JOKDECLS    { $$ = decsof($1, mkjokdecls($3)); }
    | bindinglist DECLCOMMA JOKDECLS AS bindings
                                        { $$ = decsof($1, mkasdecls(mkjokdecls($3), $5)); }
    | bindinglist DECLCOMMA WILDDECLS   { $$ = decsof($1, mkwilddecls()); }
    | JOKDECLS                          { $$ = mkjokdecls($1); }
    | JOKDECLS AS bindings              { $$ = mkasdecls(mkjokdecls($1), $3); }
    | WILDDECLS                         { $$ = mkwilddecls(); }
    ;

/* Newest first. */
bindinglist
    : bindinglist DECLCOMMA binding     { $$ = mkconslist($3, $1); }
    | bindinglist DECLCOMMA error       { report("S_BINDSBIND"); $$ = $1; }
    | binding                           { $$ = mkconslist($1, nil); }
    ;

binding
    : name DEFEQ expression             { $$ = mkvardec(namefrm_name($1), TRUEBOOLE, mktyte($3)); }
    | name DEFEQ error                  { report("S_BINDEXPR"); $$ = mkvardec(namefrm_name($1), TRUEBOOLE, bottom); }
    | JOKDECL                           { $$ = mkjokdec($1); }
    | '(' JOKDECL ')'                   { $$ = mkjokdec($2); setjokdecone($$, TRUEBOOLE); }
    | JOKDECL AS binding                { $$ = mkasdec(mkjokdec($1), $3); }
    | WILDDECL                          { $$ = mkwilddec(); }
    ;

renames
    : renamelist                        { $$ = renmsof($1, mknilrenms()); }
    | renamelist ',' JOKRENMS           { $$ = renmsof($1, mkjokrenms($3)); }
    | renamelist ',' JOKRENMS AS renames
                                        { $$ = renmsof($1, mkasrenms(mkjokrenms($3), $5)); }
    | renamelist ',' WILDRENMS          { $$ = renmsof($1, mkwildrenms()); }
    | JOKRENMS                          { $$ = mkjokrenms($1); }
    | JOKRENMS AS renames               { $$ = mkasrenms(mkjokrenms($1), $3); }
    | WILDRENMS                         { $$ = mkwildrenms(); }
    ;

/* Newest first. */
renamelist
    : renamelist ',' rename             { $$ = mkconslist($3, $1); }
    | renamelist ',' error              { report("S_RENMSRENM"); $$ = $1; }
    | rename                            { $$ = mkconslist($1, nil); }
    ;

rename
    : name '/' name
        { $$ = mkrenm(mkvardec(namefrm_name($1), FALSEBOOLE, bottom), namefrm_name($3)); }
    | name '/' error
        { report("S_RENMDECNAME"); $$ = mkrenm(mkvardec(namefrm_name($1), FALSEBOOLE, bottom), bottom); }
    ;

/* ---------------------------------------------------------------- specification statements */

zspecframe
    : DELTA optnames '['                { $$ = $2; }
    | DELTA optnames STXTBRA            { $$ = $2; }
    | DELTA error                       { report("S_SPECSTMT"); $$ = mknilnames(); }
    ;

zspecbody
    : zspecframe predicate ']'          { $$ = mkcmstm($1, mktruepred(), $2); }
    | zspecframe predicate ',' predicate ']'
                                        { $$ = mkcmstm($1, $2, $4); }
    | zspecframe predicate ',' predicate ',' predicate ']'
                                        { $$ = mkcmstm($1, $2, $6); setcmstminv($$, $4); }
    ;

%%
