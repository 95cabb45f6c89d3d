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
// A malformed tactic paragraph: reported, the rest of it skipped unless the
// token that showed the error was its end, the call ended in Z.
#define TACERROR() do { tacticerror(yychar); yychar = TK_ZZEMPTY; yyerrok; YYACCEPT; } while (0)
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
    tarno::celltype pair, parent, pass, pat, piece, pred;
    int32_t integer;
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
%token RESERVED473 473 WEBSTMT 481 DELTA 482 AS 483 SPOT 484 IFF 485 IMPLIES 486 TACSEMI 487
%token <aexp> ANUMERAL 472
%token <name> TYPEMARK 474 PROCNAME 475 FUNCNAME 476
%token <slot> SLOTSTMTS 477 SLOTPRIVDECLS 478 SLOTVISDECLS 479 SLOTBODYDECLS 480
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

/* The program language. */
%type <def> unitpara refinepara expandpara compilation
%type <pair> stmtslot privslot visslot declslot specstmthead visibleitems privateitems declpart
%type <pair> visibleitem privateitem declitem basicdeclitem bodyitem plaindecl typedecl fulltypedecl
%type <pair> subtypedecl typedef pkgbody subprogbody properbody logicaltail andtail andthentail ortail
%type <pair> orelsetail xortail namedassocs namedassoc component attrdesignator compclause
%type <trip> pkgbodypart
%type <adec> webdecl pkgdecl pkgspec subunit bodystub subprogdecl renamingdecl repclause objectdecl
%type <adec> constdecl varobjdecl deferredconst privtypedecl subtypeind enumdef intdef realdef arraydef
%type <adec> recorddef paramspec
%type <unit> libraryunit secondaryunit librarybody
%type <adec> subprogunit
%type <astm> specstmt specmake stmt simplestmt compoundstmt nullstmt assignstmt callstmt exitstmt
%type <astm> returnstmt ifstmt casestmt loopstmt forloop whileloop loopparam
%type <body> prochead funchead procspec funcspec subprogspec
%type <natbox> optslotnum
%type <list> optidlist contextclause withclause unitnames formalpart paramspecs idlist indexsubtypes
%type <list> typemarks components compclauses stmts elsifparts elsepart casealts choicelist othersalt
%type <list> pnamesuffix aexplist attrdesignators choices namedactuals posactuals
%type <pred> optpredicate loophead
%type <nat> mode
%type <name> defname indexsubtype simplename optlabel optendname relop addop unaryop mulop
%type <acon> constraint floatdef fixeddef indexconstraint
%type <ran> rangeconstraint range discreterange
%type <aexp> digitsdef deltadef alignclause aexp arelation simpleexp asum aterm afactor aprimary
%type <aexp> conversion qualifiedexp funccall prefix attribute condition
%type <pass> actualpart actuals
%type <anam> pname
%type <agg> aggregate compassocs posassocs
%type <sym> opsymbol
%type <pair> casealt

/* The tactic language. */
%type <pair> tactichead
%type <list> jokdecls optjokdecls jokdecl antehead conshead lethead letbinds partacs strparts
%type <list> armhead patgoalhead
%type <list> exprmatch predmatch exprsmatch declsmatch stxtmatch declmatch namesmatch typematch renmsmatch
%type <list> exprpats predpats exprspats declspats stxtpats declpats namespats typepats renmspats
%type <pat> exprarm predarm exprsarm declsarm stxtarm declarm namesarm typearm renmsarm
%type <piece> exprpat predpat exprspat declspat stxtpat declpat namespat typepat renmspat
%type <nat> jokkind
%type <dec> rechead
%type <tac> tactic tacapp tacatom
%type <term> strpart
%type <name> strjoker
%type <tab> letbind
%type <taf> tacfun
%type <integer> signednumeral
%type <renms> optrenames
%type <type> typeform
%type <list> typefields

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
    | TACSTART jokdecls phrasejokers '|' tactic optnl
                                        { pushparsedef(mktacdef(bottom, $2, $5)); }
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

/* ---------------------------------------------------------------- program paragraphs */

/* The program language.  Declared names change the program lexicon as they
   are read: a type or subtype name is a TYPEMARK once its declaration ends,
   a subprogram name a PROCNAME or FUNCNAME once its body ends, and the names
   a body, a package, an expansion or a refined slot declares are NAME again
   when it ends.  Declarative parts are pairs (declarations, tokens), both
   newest first while they grow.  The reductions that change the lexicon
   happen in states that read no lookahead, or whose lookahead is a token of
   every language, so the token after them is lexed with the new lexicon. */
programpara: unitpara | refinepara | expandpara ;

unitpara: UNIT compilation              { $$ = $2; } ;

refinepara: REFINE stmtslot stmts       { $$ = refinedef($2, $3); } ;

expandpara
    : EXPAND privslot privateitems      { $$ = expanddef($2, $3); }
    | EXPAND visslot visibleitems       { $$ = expanddef($2, $3); }
    | EXPAND declslot declpart          { $$ = expanddef($2, $3); }
    ;

/* A slot and the tokens in scope at it, entered: a pair. */
stmtslot
    : SLOTSTMTS                         { $$ = slotscope($1); }
    | ANUMERAL                          { $$ = undeclaredslot(); }
    ;
privslot
    : SLOTPRIVDECLS                     { $$ = slotscope($1); }
    | ANUMERAL                          { $$ = undeclaredslot(); }
    ;
visslot: SLOTVISDECLS                   { $$ = slotscope($1); } ;
declslot: SLOTBODYDECLS                 { $$ = slotscope($1); } ;

webdecl: WEBSTMT ANUMERAL STRING        { $$ = webdecl($2, $3); } ;

/* ---------------------------------------------------------------- specification statements */

/* The frame and the two predicates are Z: the lexicon turns to Z once the
   frame names are read and back once the second predicate is. */
specstmt
    : specstmthead '}' '{' optpredicate '}' '{' specmake predicate toprogram '}'
                                        { $$ = specend($7, $8); }
    | DELTA error                       { report("S_SPECSTMT"); setlanguage(FWLEX); $$ = bottom; }
    ;

specstmthead
    : DELTA '{' optslotnum '}' '{' optidlist
                                        { $$ = specstmthead($3, $6); }
    ;

/* The statement, made before its postcondition is read: its slot records it. */
specmake: %empty                        { $$ = specmake($<pair>-5, $<pred>-2); } ;

optslotnum
    : ANUMERAL                          { $$ = slotnumber($1); }
    | %empty                            { $$ = bottom; }
    ;

optidlist
    : %empty                            { setlanguage(ZEDLEX); $$ = nil; }
    | idlist                            { setlanguage(ZEDLEX); $$ = reverse($1); }
    ;

optpredicate
    : predicate
    | %empty                            { $$ = mktruepred(); }
    ;

/* The switches of the lexer between Z and the program language. */
tozed: %empty                           { setlanguage(ZEDLEX); } ;
toprogram: %empty                       { setlanguage(FWLEX); } ;

/* ---------------------------------------------------------------- compilation units */

compilation
    : contextclause libraryunit         { $$ = mkunitdef($1, $2); }
    | contextclause secondaryunit       { $$ = mkunitdef($1, $2); }
    ;

libraryunit
    : pkgdecl                           { $$ = mkunit($1); }
    | subprogunit                       { $$ = mkunit($1); }
    ;

secondaryunit
    : librarybody
    | subunit                           { $$ = mkunit($1); }
    ;

librarybody: pkgbody                    { $$ = mkunit(bodydecl($1)); } ;

subprogunit: subprogbody                { $$ = pair_left($1); } ;

subunit
    : FWSEPARATE '(' pname ')' properbody
                                        { $$ = subunit($3, $5); }
    ;

contextclause
    : %empty                            { $$ = nil; }
    | withclause
    ;

withclause: FWWITH unitnames ';'        { $$ = reverse($2); } ;

/* Newest first. */
unitnames
    : simplename                        { $$ = mkconslist($1, nil); }
    | unitnames ',' simplename          { $$ = mkconslist($3, $1); }
    ;

/* ---------------------------------------------------------------- packages */

pkgdecl: pkgspec ';'                    { $$ = $1; } ;

pkgspec
    : FWPACKAGE defname FWIS visibleitems FWEND simplename
                                        { $$ = pkgspec($2, $4, bottom); }
    | FWPACKAGE defname FWIS visibleitems FWPRIVATE privateitems FWEND simplename
                                        { $$ = pkgspec($2, $4, $6); }
    ;

visibleitems
    : visibleitem                       { $$ = partmore(bottom, $1); }
    | visibleitems visibleitem          { $$ = partmore($1, $2); }
    ;

privateitems
    : privateitem                       { $$ = partmore(bottom, $1); }
    | privateitems privateitem          { $$ = partmore($1, $2); }
    ;

/* Each item a pair (declaration, tokens). */
visibleitem
    : basicdeclitem
    | subprogdecl                       { $$ = mkpair($1, nil); }
    | renamingdecl                      { $$ = mkpair($1, nil); }
    | webdecl                           { $$ = webitem($1, tok::SLOTVISDECLS); }
    ;

privateitem
    : basicdeclitem
    | webdecl                           { $$ = webitem($1, tok::SLOTPRIVDECLS); }
    ;

/* The package body and the tokens of its declarations. */
pkgbody
    : FWPACKAGE FWBODY simplename FWIS pkgbodypart FWEND simplename ';'
                                        { $$ = pkgbody($3, $5, $7); }
    ;

/* A triple (declarations in text order, statements in text order, tokens). */
pkgbodypart
    : declpart                          { $$ = bodypart($1, nil); }
    | declpart FWBEGIN stmts            { $$ = bodypart($1, $3); }
    | FWBEGIN stmts                     { $$ = bodypart(bottom, $2); }
    ;

/* ---------------------------------------------------------------- subprograms */

/* The declaration and the token of the subprogram's name, a pair. */
subprogbody
    : procspec FWIS declpart FWBEGIN stmts FWEND NAME ';'
                                        { $$ = subprogbody($1, $3, $5, $7); }
    | procspec FWIS FWBEGIN stmts FWEND NAME ';'
                                        { $$ = subprogbody($1, bottom, $4, $6); }
    | funcspec FWIS declpart FWBEGIN stmts FWEND NAME ';'
                                        { $$ = subprogbody($1, $3, $5, $7); }
    | funcspec FWIS FWBEGIN stmts FWEND NAME ';'
                                        { $$ = subprogbody($1, bottom, $4, $6); }
    | procspec FWIS declpart FWBEGIN error
                                        { $$ = subprogerror("S_BEGINSTMT", $1, $3); }
    | procspec FWIS declpart error      { $$ = subprogerror("S_DECLBEGIN", $1, $3); }
    | funcspec FWIS declpart FWBEGIN error
                                        { $$ = subprogerror("S_BEGINSTMT", $1, $3); }
    | funcspec FWIS declpart error      { $$ = subprogerror("S_DECLBEGIN", $1, $3); }
    ;

/* A pair (declaration, tokens). */
properbody
    : subprogbody                       { $$ = properbody($1); }
    | pkgbody                           { $$ = mkpair(bodydecl($1), nil); }
    ;

/* A stub stands in the declarations as the declaration of its body: a
   subprogram's has an empty statement list (a declaration has none, a
   proper body at least one statement), a package's none. */
bodystub
    : procspec FWIS FWSEPARATE ';'      { $$ = bodystub($1); }
    | funcspec FWIS FWSEPARATE ';'      { $$ = bodystub($1); }
    | FWPACKAGE FWBODY simplename FWIS FWSEPARATE ';'
                                        { $$ = mkbodyadec(mkpkgbody($3, nil, bottom), nil); }
    ;

subprogdecl
    : procspec ';'                      { $$ = mkbodyadec($1, nil); }
    | funcspec ';'                      { $$ = mkbodyadec($1, nil); }
    ;

subprogspec: procspec | funcspec ;

prochead
    : FWPROCEDURE defname               { $$ = mkprcbody($2, nil, bottom, nil, bottom); }
    | FWPROCEDURE defname formalpart    { $$ = mkprcbody($2, nil, bottom, $3, bottom); }
    ;

funchead
    : FWFUNCTION defname FWRETURN TYPEMARK
                                        { $$ = mkfunbody($2, nil, bottom, nil, $4, bottom); }
    | FWFUNCTION defname formalpart FWRETURN TYPEMARK
                                        { $$ = mkfunbody($2, nil, bottom, $3, $5, bottom); }
    ;

procspec
    : prochead
    | prochead specstmt                 { $$ = bodyspec($1, $2, "S_PROCSLOT"); }
    ;

funcspec
    : funchead
    | funchead specstmt                 { $$ = bodyspec($1, $2, "S_FUNCSLOT"); }
    ;

formalpart: '(' paramspecs ')'          { $$ = reverse($2); } ;

/* Newest first. */
paramspecs
    : paramspec                         { $$ = mkconslist($1, nil); }
    | paramspecs ';' paramspec          { $$ = mkconslist($3, $1); }
    ;

paramspec: idlist ':' mode TYPEMARK     { $$ = mkparadec(reverse($1), $3, $4); } ;

mode
    : %empty                            { $$ = 0; }
    | FWIN                              { $$ = 1; }
    | FWOUT                             { $$ = 2; }
    | FWIN FWOUT                        { $$ = 3; }
    ;

/* ---------------------------------------------------------------- declarations */

declpart
    : declitem                          { $$ = partmore(bottom, $1); }
    | declpart declitem                 { $$ = partmore($1, $2); }
    ;

/* Each a pair (declaration, tokens). */
declitem
    : renamingdecl                      { $$ = mkpair($1, nil); }
    | basicdeclitem
    | pkgdecl                           { $$ = mkpair($1, nil); }
    | bodyitem
    | webdecl                           { $$ = webitem($1, tok::SLOTBODYDECLS); }
    ;

basicdeclitem
    : plaindecl
    | repclause                         { $$ = mkpair($1, nil); }
    ;

bodyitem
    : properbody
    | bodystub                          { $$ = mkpair($1, nil); }
    ;

plaindecl
    : objectdecl                        { $$ = mkpair($1, nil); }
    | typedecl
    | subtypedecl
    | deferredconst                     { $$ = mkpair($1, nil); }
    ;

objectdecl: constdecl | varobjdecl ;

constdecl
    : idlist ':' FWCONSTANT TYPEMARK BECOMES aexp ';'
                                        { $$ = mkconadec(reverse($1), $4, $6); }
    ;

varobjdecl: idlist ':' TYPEMARK ';'     { $$ = mkvaradec(reverse($1), $3); } ;

deferredconst
    : idlist ':' FWCONSTANT TYPEMARK ';'
                                        { $$ = mkconadec(reverse($1), $4, bottom); }
    ;

/* Newest first. */
idlist
    : NAME                              { $$ = mkconslist($1, nil); }
    | idlist ',' NAME                   { $$ = mkconslist($3, $1); }
    ;

typedecl
    : fulltypedecl
    | privtypedecl                      { $$ = mkpair($1, nil); }
    ;

fulltypedecl: FWTYPE typedef ';'        { $$ = declaredtype($2); } ;

privtypedecl
    : FWTYPE defname FWIS FWPRIVATE ';' { $$ = mkptypadec($2, FALSEBOOLE); }
    | FWTYPE defname FWIS FWLIMITED FWPRIVATE ';'
                                        { $$ = mkptypadec($2, TRUEBOOLE); }
    ;

/* A word declared anew; one that already names a type or a subprogram is
   reported. */
defname
    : NAME
    | TYPEMARK                          { $$ = redeclared("S_REDECTYPE", $1); }
    | PROCNAME                          { $$ = redeclared("S_REDECPROC", $1); }
    | FUNCNAME                          { $$ = redeclared("S_REDECFUNC", $1); }
    ;

/* The type declaration named, and the token its name takes: a pair. */
typedef
    : defname FWIS enumdef              { $$ = typenamed($1, $3); }
    | defname FWIS intdef               { $$ = typenamed($1, $3); }
    | defname FWIS realdef              { $$ = typenamed($1, $3); }
    | defname FWIS arraydef             { $$ = typenamed($1, $3); }
    | defname FWIS recorddef            { $$ = typenamed($1, $3); }
    ;

subtypedecl
    : FWSUBTYPE defname FWIS subtypeind ';'
                                        { $$ = declaredtype(typenamed($2, $4)); }
    ;

subtypeind: TYPEMARK constraint         { $$ = mkstypadec(bottom, $1, $2); } ;

constraint
    : rangeconstraint                   { $$ = mkranacon($1); }
    | floatdef
    | fixeddef
    | indexconstraint
    ;

rangeconstraint: FWRANGE range          { $$ = $2; } ;

range
    : simpleexp                         { $$ = mkran(bottom, $1, bottom); }
    | simpleexp DOTDOT simpleexp        { $$ = mkran(bottom, $1, $3); }
    ;

enumdef: '(' idlist ')'                 { $$ = mketypadec(bottom, reverse($2)); } ;

intdef: rangeconstraint                 { $$ = mkitypadec(bottom, $1); } ;

realdef
    : floatdef                          { $$ = mkrtypadec(bottom, $1); }
    | fixeddef                          { $$ = mkrtypadec(bottom, $1); }
    ;

floatdef
    : digitsdef                         { $$ = mkfloatacon($1, bottom); }
    | digitsdef rangeconstraint         { $$ = mkfloatacon($1, $2); }
    ;

digitsdef: FWDIGITS simpleexp           { $$ = $2; } ;

fixeddef
    : deltadef                          { $$ = mkfixacon($1, bottom); }
    | deltadef rangeconstraint          { $$ = mkfixacon($1, $2); }
    ;

deltadef: FWDELTA simpleexp             { $$ = $2; } ;

arraydef
    : FWARRAY '(' indexsubtypes ')' FWOF TYPEMARK
                                        { $$ = mkatypadec(bottom, FALSEBOOLE, mkixacon(reverse($3)), $6); }
    | FWARRAY indexconstraint FWOF TYPEMARK
                                        { $$ = mkatypadec(bottom, TRUEBOOLE, $2, $4); }
    ;

/* Newest first. */
indexsubtypes
    : indexsubtype                      { $$ = mkconslist($1, nil); }
    | indexsubtypes ',' indexsubtype    { $$ = mkconslist($3, $1); }
    ;

indexsubtype: TYPEMARK FWRANGE BOX      { $$ = $1; } ;

indexconstraint: '(' typemarks ')'      { $$ = mkixacon(reverse($2)); } ;

/* Newest first. */
typemarks
    : TYPEMARK                          { $$ = mkconslist($1, nil); }
    | typemarks ',' TYPEMARK            { $$ = mkconslist($3, $1); }
    ;

recorddef: FWRECORD components FWEND FWRECORD
                                        { $$ = mkrctypadec(bottom, reverse($2)); } ;

/* Newest first; each a pair (names in text order, type mark). */
components
    : component                         { $$ = mkconslist($1, nil); }
    | components component              { $$ = mkconslist($2, $1); }
    ;

component: idlist ':' TYPEMARK ';'      { $$ = mkpair(reverse($1), $3); } ;

discreterange
    : TYPEMARK                          { $$ = mkran($1, bottom, bottom); }
    | TYPEMARK rangeconstraint          { setrantnam($2, $1); $$ = $2; }
    | range
    ;

renamingdecl
    : FWFUNCTION opsymbol formalpart FWRETURN TYPEMARK FWRENAMES simplename '.' opsymbol ';'
                                        { $$ = mkoprnadec($2, $3, $5, $7, $9); }
    | subprogspec FWRENAMES simplename '.' simplename ';'
                                        { $$ = mksprnadec($1, $3, $5); }
    ;

opsymbol: STRING                        { $$ = rawsym($1); } ;

/* The clauses of enumeration and record types name their type, which is a
   type mark once declared. */
repclause
    : FWFOR attribute FWUSE simpleexp ';'
                                        { $$ = mklnrepadec($2, $4); }
    | FWFOR simplename FWUSE aggregate ';'
                                        { $$ = mkenrepadec($2, $4); }
    | FWFOR TYPEMARK FWUSE aggregate ';'
                                        { $$ = mkenrepadec($2, $4); }
    | FWFOR simplename FWUSE FWRECORD alignclause compclauses FWEND FWRECORD ';'
                                        { $$ = mkrcrepadec($2, $5, reverse($6)); }
    | FWFOR TYPEMARK FWUSE FWRECORD alignclause compclauses FWEND FWRECORD ';'
                                        { $$ = mkrcrepadec($2, $5, reverse($6)); }
    | FWFOR simplename FWUSE FWAT simpleexp ';'
                                        { $$ = mkadrepadec($2, $5); }
    ;

alignclause
    : %empty                            { $$ = bottom; }
    | FWAT FWMOD simpleexp ';'          { $$ = $3; }
    ;

/* Newest first. */
compclauses
    : compclause                        { $$ = mkconslist($1, nil); }
    | compclauses compclause            { $$ = mkconslist($2, $1); }
    ;

compclause
    : pname FWAT simpleexp FWRANGE range ';'
                                        { $$ = mkpair($1, mkpair($3, $5)); }
    ;

/* ---------------------------------------------------------------- statements */

/* Newest first. */
stmts
    : stmt                              { $$ = firststmt($1); }
    | stmts stmt                        { $$ = mkconslist($2, $1); }
    ;

stmt
    : specstmt                          { $$ = slottedstmt($1); yyerrok; }
    | simplestmt
    | compoundstmt
    ;

simplestmt: nullstmt | assignstmt | callstmt | exitstmt | returnstmt ;

compoundstmt: ifstmt | casestmt | loopstmt ;

nullstmt: FWNULL ';'                    { $$ = mknullastm(); } ;

assignstmt: pname BECOMES aexp ';'      { $$ = mkassastm($1, $3); } ;

callstmt
    : PROCNAME ';'                      { $$ = mkcallastm($1, bottom); }
    | PROCNAME actualpart ';'           { $$ = mkcallastm($1, $2); }
    ;

exitstmt
    : FWEXIT ';'                        { $$ = mkexitastm(bottom); }
    | FWEXIT FWWHEN condition ';'       { $$ = mkexitastm($3); }
    ;

returnstmt: FWRETURN aexp ';'           { $$ = mkretastm($2); } ;

condition: aexp ;

ifstmt
    : FWIF condition FWTHEN stmts elsepart FWEND FWIF ';'
                                        { $$ = mkifastm($2, reverse($4), nil, $5); }
    | FWIF condition FWTHEN stmts elsifparts elsepart FWEND FWIF ';'
                                        { $$ = mkifastm($2, reverse($4), reverse($5), $6); }
    ;

/* Newest first; each a pair (condition, statements in text order). */
elsifparts
    : FWELSIF condition FWTHEN stmts    { $$ = mkconslist(mkpair($2, reverse($4)), nil); }
    | elsifparts FWELSIF condition FWTHEN stmts
                                        { $$ = mkconslist(mkpair($3, reverse($5)), $1); }
    ;

elsepart
    : %empty                            { $$ = nil; }
    | FWELSE stmts                      { $$ = reverse($2); }
    ;

casestmt
    : FWCASE aexp FWIS casealts othersalt FWEND FWCASE ';'
                                        { $$ = mkcaseastm($2, reverse($4), $5); }
    | FWCASE aexp FWIS casealts FWEND FWCASE ';'
                                        { $$ = mkcaseastm($2, reverse($4), nil); }
    ;

/* Newest first; each a pair (choices in text order, statements in text order). */
casealts
    : casealt                           { $$ = mkconslist($1, nil); }
    | casealts casealt                  { $$ = mkconslist($2, $1); }
    ;

casealt: FWWHEN choicelist ARROW stmts  { $$ = mkpair(reverse($2), reverse($4)); } ;

/* Newest first. */
choicelist
    : discreterange                     { $$ = mkconslist($1, nil); }
    | choicelist '|' discreterange      { $$ = mkconslist($3, $1); }
    ;

othersalt: FWWHEN FWOTHERS ARROW stmts  { $$ = reverse($4); } ;

loopstmt
    : optlabel forloop FWEND FWLOOP optendname ';'
                                        { $$ = labelledloop($1, $2, $5); }
    | optlabel whileloop FWEND FWLOOP optendname ';'
                                        { $$ = labelledloop($1, $2, $5); }
    ;

optlabel
    : %empty                            { $$ = bottom; }
    | simplename ':'
    ;

optendname
    : %empty                            { $$ = bottom; }
    | simplename
    ;

forloop
    : FWFOR loopparam loophead stmts    { $$ = forloop($2, $3, $4); }
    ;

loopparam
    : NAME FWIN TYPEMARK                { $$ = loopparam($1, FALSEBOOLE, $3, bottom); }
    | NAME FWIN FWREVERSE TYPEMARK      { $$ = loopparam($1, TRUEBOOLE, $4, bottom); }
    | NAME FWIN TYPEMARK FWRANGE range  { $$ = loopparam($1, FALSEBOOLE, $3, $5); }
    | NAME FWIN FWREVERSE TYPEMARK FWRANGE range
                                        { $$ = loopparam($1, TRUEBOOLE, $4, $6); }
    ;

whileloop
    : FWWHILE condition loophead stmts  { $$ = mkwhileastm(bottom, $2, $3, reverse($4)); }
    | loophead stmts                    { $$ = mkwhileastm(bottom, bottom, $1, reverse($2)); }
    ;

/* The loop's invariant, read in Z. */
loophead
    : FWUNTIL tozed '{' predicate toprogram '}' FWLOOP
                                        { $$ = $4; }
    | FWLOOP                            { $$ = bottom; }
    ;

/* ---------------------------------------------------------------- expressions */

aexp
    : arelation
    | arelation logicaltail             { $$ = mkappaexp(pair_left($2), $1, pair_right($2)); }
    ;

/* The operator and its right operand, a pair: chains of one operator nest
   to the right. */
logicaltail: andtail | andthentail | ortail | orelsetail | xortail ;

andtail
    : AND arelation                     { $$ = mkpair(progop("and"), $2); }
    | AND arelation andtail             { $$ = tailmore("and", $2, $3); }
    ;

andthentail
    : AND FWTHEN arelation              { $$ = mkpair(progop("and then"), $3); }
    | AND FWTHEN arelation andthentail  { $$ = tailmore("and then", $3, $4); }
    ;

ortail
    : OR arelation                      { $$ = mkpair(progop("or"), $2); }
    | OR arelation ortail               { $$ = tailmore("or", $2, $3); }
    ;

orelsetail
    : OR FWELSE arelation               { $$ = mkpair(progop("or else"), $3); }
    | OR FWELSE arelation orelsetail    { $$ = tailmore("or else", $3, $4); }
    ;

xortail
    : XOR arelation                     { $$ = mkpair(progop("xor"), $2); }
    | XOR arelation xortail             { $$ = tailmore("xor", $2, $3); }
    ;

arelation
    : simpleexp
    | simpleexp relop simpleexp         { $$ = mkappaexp($2, $1, $3); }
    | simpleexp FWIN range              { $$ = mkinranaexp($1, TRUEBOOLE, $3); }
    | simpleexp NOT FWIN range          { $$ = mkinranaexp($1, FALSEBOOLE, $4); }
    | simpleexp FWIN TYPEMARK           { $$ = mkintypaexp($1, TRUEBOOLE, $3); }
    | simpleexp NOT FWIN TYPEMARK       { $$ = mkintypaexp($1, FALSEBOOLE, $4); }
    ;

/* A sign applies to the first term: - A + B is (- A) + B. */
simpleexp: asum ;

asum
    : aterm
    | unaryop aterm                     { $$ = mkappaexp($1, bottom, $2); }
    | asum addop aterm                  { $$ = mkappaexp($2, $1, $3); }
    ;

aterm
    : afactor
    | aterm mulop afactor               { $$ = mkappaexp($2, $1, $3); }
    ;

afactor
    : aprimary
    | aprimary POWER aprimary           { $$ = mkappaexp($<name>2, $1, $3); }
    | FWABS aprimary                    { $$ = mkappaexp($<name>1, bottom, $2); }
    | NOT aprimary                      { $$ = mkappaexp($<name>1, bottom, $2); }
    ;

/* The operator word's name, as the lexer delivered it. */
relop
    : '='                               { $$ = $<name>1; }
    | NOTEQ                             { $$ = $<name>1; }
    | '<'                               { $$ = $<name>1; }
    | LESSEQ                            { $$ = $<name>1; }
    | '>'                               { $$ = $<name>1; }
    | GREATEREQ                         { $$ = $<name>1; }
    ;

addop
    : '+'                               { $$ = $<name>1; }
    | '-'                               { $$ = $<name>1; }
    | '&'                               { $$ = $<name>1; }
    ;

unaryop
    : '+'                               { $$ = $<name>1; }
    | '-'                               { $$ = $<name>1; }
    ;

mulop
    : '*'                               { $$ = $<name>1; }
    | '/'                               { $$ = $<name>1; }
    | FWMOD                             { $$ = $<name>1; }
    | FWREM                             { $$ = $<name>1; }
    ;

aprimary
    : ANUMERAL
    | STRING                            { $$ = mkstraexp(rawsym($1)); }
    | pname                             { $$ = mknameaexp($1); }
    | funccall
    | conversion
    | qualifiedexp
    | attribute
    | '(' aexp ')'                      { $$ = $2; }
    ;

conversion: TYPEMARK '(' aexp ')'       { $$ = mkconvaexp($1, $3); } ;

qualifiedexp: TYPEMARK '\'' aggregate   { $$ = mkqualaexp($1, $3); } ;

funccall
    : FUNCNAME                          { $$ = mkcallaexp($1, bottom); }
    | FUNCNAME actualpart               { $$ = mkcallaexp($1, $2); }
    ;

actualpart: '(' actuals ')'             { $$ = $2; } ;

actuals
    : namedactuals                      { $$ = mkkeypass(reverse($1)); }
    | posactuals                        { $$ = mkpospass(reverse($1)); }
    ;

/* Newest first; each a pair (name, expression). */
namedactuals
    : simplename ARROW aexp             { $$ = mkconslist(mkpair($1, $3), nil); }
    | namedactuals ',' simplename ARROW aexp
                                        { $$ = mkconslist(mkpair($3, $5), $1); }
    ;

/* Newest first. */
posactuals
    : aexp                              { $$ = mkconslist($1, nil); }
    | posactuals ',' aexp               { $$ = mkconslist($3, $1); }
    ;

pname: simplename pnamesuffix           { $$ = mkanam($1, $2); } ;

/* The selectors in text order. */
pnamesuffix
    : %empty                            { $$ = nil; }
    | '.' simplename pnamesuffix        { $$ = mkconslist(mkfieldsel($2), $3); }
    | '(' aexplist ')' pnamesuffix      { $$ = mkconslist(mkelemsel(reverse($2)), $4); }
    ;

simplename: NAME ;

prefix
    : pname                             { $$ = mknameaexp($1); }
    | funccall
    ;

/* Newest first. */
aexplist
    : aexp                              { $$ = mkconslist($1, nil); }
    | aexplist ',' aexp                 { $$ = mkconslist($3, $1); }
    ;

/* The prefix of an attribute may be a type mark too (INTEGER'FIRST, the
   T'SIZE of a length clause); its name is then the prefix's name. */
attribute
    : prefix '\'' attrdesignators       { $$ = mkattraexp($1, reverse($3)); }
    | TYPEMARK '\'' attrdesignators     { $$ = mkattraexp(mknameaexp(mkanam($1, nil)), reverse($3)); }
    ;

/* Newest first; each a pair (name, argument or bottom). */
attrdesignators
    : attrdesignator                    { $$ = mkconslist($1, nil); }
    | attrdesignators '\'' attrdesignator
                                        { $$ = mkconslist($3, $1); }
    ;

attrdesignator
    : simplename                        { $$ = mkpair($1, bottom); }
    | simplename '(' aexp ')'           { $$ = mkpair($1, $3); }
    ;

aggregate
    : '(' compassocs ')'                { $$ = $2; }
    | '(' FWOTHERS ARROW aexp ')'       { $$ = mkotheragg($4); }
    ;

compassocs
    : namedassocs                       { $$ = mknameagg(reverse(pair_left($1)), pair_right($1)); }
    | posassocs
    ;

/* A pair (the associations newest first, the others part or bottom). */
namedassocs
    : namedassoc                        { $$ = mkpair(mkconslist($1, nil), bottom); }
    | namedassocs ',' otherscheck namedassoc
                                        { $$ = mkpair(mkconslist($4, pair_left($1)), pair_right($1)); }
    | namedassocs ',' FWOTHERS ARROW aexp
                                        { $$ = mkpair(pair_left($1), $5); }
    ;

/* An association after the others part. */
otherscheck: %empty                     { if (pair_right($<pair>-1) != bottom) report("S_OTHERSCOMMA"); } ;

/* A pair (the choices newest first, the expression). */
namedassoc: choices ARROW aexp          { $$ = mkpair($1, $3); } ;

/* Newest first. */
choices
    : discreterange                     { $$ = mkconslist($1, nil); }
    | choices '|' discreterange         { $$ = mkconslist($3, $1); }
    ;

posassocs
    : aexplist ',' FWOTHERS ARROW aexp  { $$ = mkposagg(reverse($1), $5); }
    | aexplist                          { $$ = mkposagg(reverse($1), bottom); }
    ;

/* ---------------------------------------------------------------- tactic paragraphs */

/* The tactic language.  Jokers declared at the head of a paragraph, an arm
   or a let are joker tokens while the construct is read and NAME again at
   its end; patterns are read in Z and the lexicon turns back to the tactic
   language after each.  A malformed paragraph is skipped to its end, and
   the lexicon is Z again after it on every path. */
tacticpara
    : tactichead '|' tactic END         { celltype def = tacticdef($1, $3); ENDPARAGRAPH(lst(def)); }
    | tactichead error                  { TACERROR(); }
    | TACTIC error                      { TACERROR(); }
    ;

/* The name's word and the jokers, declared: a pair. */
tactichead
    : TACTIC plainname jokdecls         { $$ = tactichead(undecorated($2, "S_TACTICNODECOR"), $3); }
    ;

/* The jokers in text order. */
jokdecls
    : jokdecls TACSEMI jokdecl          { $$ = cat($1, $3); }
    | jokdecls TACSEMI error            { report("S_JOKSJOK"); $$ = $1; }
    | jokdecl
    ;

optjokdecls
    : jokdecls
    | %empty                            { $$ = nil; }
    ;

jokdecl
    : jokkind formallist                { $$ = jokers($1, reverse($2)); }
    | jokkind error                     { report(jokkindkey($1)); $$ = nil; }
    ;

/* The constructor of the jokers of the kind. */
jokkind
    : TACEXPR                           { $$ = con::termjok; }
    | TACPRED                           { $$ = con::predjok; }
    | TACDECL                           { $$ = con::decjok; }
    | TACGOAL                           { $$ = con::defjok; }
    | TACEXPRS                          { $$ = con::termsjok; }
    | TACDECLS                          { $$ = con::declsjok; }
    | TACSTXT                           { $$ = con::schjok; }
    | TACNAME                           { $$ = con::namejok; }
    | TACNAMES                          { $$ = con::namesjok; }
    | TACSTR                            { $$ = con::strjok; }
    | TACNUMB                           { $$ = con::numbjok; }
    | TACTYPE                           { $$ = con::typejok; }
    | TACDECN                           { $$ = con::decnjok; }
    | TACRENMS                          { $$ = con::renmsjok; }
    ;

/* The jokers of a tactic phrase, declared before its tactic is lexed. */
phrasejokers: %empty                    { scopejoks($<list>0); } ;

/* ---------------------------------------------------------------- tactics */

/* Alternatives bind looser than sequences, '!' tighter than both and
   looser than application; the bodies of the binding forms extend as far
   right as they can. */
tactic
    : tactic TACSEMI tactic             { $$ = mkseqtac($1, $3); }
    | tactic TACSEMI error              { report("S_TACSEMITAC"); $$ = $1; }
    | tactic OR tactic                  { $$ = mkalttac($1, $3); }
    | tactic OR error                   { report("S_ALTTAC"); $$ = $1; }
    | '!' tactic                        { $$ = mkcurtailtac($2); }
    | '!' error                         { report("S_CURTAILTAC"); $$ = bottom; }
    | rechead tactic %prec SPOT         { unscopetacpars(lst($1)); $$ = mkrectac($1, $2); }
    | REC error                         { report("S_REC"); $$ = bottom; }
    | patgoalhead '|' hyp TURNSTILE optpredlist totactic SPOT tactic %prec SPOT
                                        { unscopejoks($1); $$ = mkpattac($1, nil, $3, $5, $8); }
    | PATGOAL error                     { report("S_PATGOAL"); $$ = bottom; }
    | MATCH JOKEXPR exprmatch COLONCOLON '.'    { $$ = matchtac($2, $3); }
    | MATCH JOKPRED predmatch COLONCOLON '.'    { $$ = matchtac($2, $3); }
    | MATCH JOKEXPRS exprsmatch COLONCOLON '.'  { $$ = matchtac($2, $3); }
    | MATCH JOKDECLS declsmatch COLONCOLON '.'  { $$ = matchtac($2, $3); }
    | MATCH JOKSTXT stxtmatch COLONCOLON '.'    { $$ = matchtac($2, $3); }
    | MATCH JOKDECL declmatch COLONCOLON '.'    { $$ = matchtac($2, $3); }
    | MATCH JOKNAMES namesmatch COLONCOLON '.'  { $$ = matchtac($2, $3); }
    | MATCH JOKTYPE typematch COLONCOLON '.'    { $$ = matchtac($2, $3); }
    | MATCH JOKRENMS renmsmatch COLONCOLON '.'  { $$ = matchtac($2, $3); }
    | MATCH error                       { report("S_MATCHJOK"); $$ = bottom; }
    | antehead '|' numeral SPOT tactic %prec SPOT
                                        { $$ = hyptac(con::antetac, $1, $3, $5); }
    | PATANTE error                     { report("S_PATANTE"); $$ = bottom; }
    | conshead '|' numeral SPOT tactic %prec SPOT
                                        { $$ = hyptac(con::constac, $1, $3, $5); }
    | PATCONS error                     { report("S_PATCONS"); $$ = bottom; }
    | lethead SPOT tactic %prec SPOT    { $$ = lettac($1, $3); }
    | tacapp
    ;

/* The parameter, a tactic parameter token from the spot on. */
rechead: REC formal SPOT                { scopetacpars(lst($2)); $$ = $2; } ;

/* The jokers, declared; the pattern after them is Z. */
patgoalhead: PATGOAL optjokdecls        { setlanguage(ZEDLEX); scopejoks($2); $$ = $2; } ;

/* The jokers, declared; only the first is matched. */
antehead: PATANTE jokdecl               { $$ = onejoker($2, "S_PATANTE1JOK"); } ;
conshead: PATCONS jokdecl               { $$ = onejoker($2, "S_PATCONS1JOK"); } ;

/* The bindings in text order, their jokers declared. */
lethead: LET letbinds                   { $$ = letbindings($2); } ;

totactic: %empty                        { setlanguage(TACLEX); } ;

tacapp
    : tacapp tacatom                    { $$ = mkapptac($1, $2); }
    | tacatom
    ;

tacatom
    : '(' tactic ')'                    { $$ = $2; }
    | '(' tactic error                  { report("S_TACCLPAR"); $$ = $2; }
    | SKIP                              { $$ = mkskiptac(); }
    | FAIL                              { $$ = mkfailtac(); }
    | MAP                               { $$ = mkumaptac(); }
    | STRING                            { $$ = mkstrtac($1); }
    | numeral                           { $$ = selecttac($1); }
    | JOKEXPR                           { $$ = mkjoktac($1); }
    | JOKPRED                           { $$ = mkjoktac($1); }
    | JOKDECL                           { $$ = mkjoktac($1); }
    | JOKEXPRS                          { $$ = mkjoktac($1); }
    | JOKDECLS                          { $$ = mkjoktac($1); }
    | JOKSTXT                           { $$ = mkjoktac($1); }
    | JOKNAME                           { $$ = mkjoktac($1); }
    | JOKNAMES                          { $$ = mkjoktac($1); }
    | JOKGOAL                           { $$ = mkjoktac($1); }
    | JOKSTR                            { $$ = mkjoktac($1); }
    | JOKNUMB                           { $$ = mkjoktac($1); }
    | JOKTYPE                           { $$ = mkjoktac($1); }
    | TACPAR                            { $$ = mkreftac($1); }
    | '(' tactic BARBAR partacs ')'     { $$ = mkpartac(mkconslist($2, reverse($4))); }
    | '(' tactic BARBAR error           { report("S_PARTAC"); $$ = $2; }
    | '(' strparts PLUSPLUS strpart ')' { $$ = mkstrapptac(reverse(mkconslist($4, $2))); }
    | '(' strparts PLUSPLUS error       { report("S_STRAPP"); $$ = bottom; }
    ;

/* Newest first. */
partacs
    : partacs BARBAR tactic             { $$ = mkconslist($3, $1); }
    | partacs BARBAR error              { report("S_PARTAC"); $$ = $1; }
    | tactic                            { $$ = mkconslist($1, nil); }
    ;

/* Newest first. */
strparts
    : strparts PLUSPLUS strpart         { $$ = mkconslist($3, $1); }
    | strparts PLUSPLUS error           { report("S_STRAPP"); $$ = $1; }
    | strpart                           { $$ = mkconslist($1, nil); }
    ;

strpart
    : STRING                            { $$ = mkstrterm(mkwsymstr($1)); }
    | strjoker                          { $$ = mkjokterm($1); }
    ;

strjoker: JOKEXPR | JOKPRED | JOKDECL | JOKEXPRS | JOKDECLS | JOKSTXT | JOKNAME | JOKNAMES | JOKSTR | JOKNUMB | JOKTYPE ;

/* ---------------------------------------------------------------- let bindings */

/* Newest first; a binding with an error is left out. */
letbinds
    : letbinds ',' letbind              { $$ = $3 == bottom ? $1 : mkconslist($3, $1); }
    | letbind                           { $$ = $1 == bottom ? nil : mkconslist($1, nil); }
    ;

letbind: jokdecl DEFEQ tacfun           { $$ = letbind($1, $3); } ;

tacfun
    : CONSEQUENT signednumeral          { $$ = mkconsequenttaf($2); }
    | ANTECEDENT signednumeral          { $$ = mkantecedenttaf($2); }
    | PARSEEXPR STRING                  { $$ = mkparseexprtaf($2); }
    | PARSEEXPRS STRING                 { $$ = mkparseexprstaf($2); }
    | PARSEPRED STRING                  { $$ = mkparsepredtaf($2); }
    | PARSEDECL STRING                  { $$ = mkparsedecltaf($2); }
    | PARSEDECLS STRING                 { $$ = mkparsedeclstaf($2); }
    | PARSENAME STRING                  { $$ = mkparsenametaf($2); }
    | PARSESTXT STRING                  { $$ = mkparsestxttaf($2); }
    | DECLSBEFORE JOKDECL JOKDECLS      { $$ = mkdeclsbeforetaf(mkjoktac($2), mkjoktac($3)); }
    | DECLSAFTER JOKDECL JOKDECLS       { $$ = mkdeclsaftertaf(mkjoktac($2), mkjoktac($3)); }
    | TYPEOF JOKEXPR                    { $$ = mktypeoftaf(mkjoktac($2)); }
    | DECLOF JOKEXPR                    { $$ = mkdecloftaf(mkjoktac($2)); }
    | DECNOF JOKDECL                    { $$ = mkdecnoftaf(mkjoktac($2)); }
    ;

signednumeral
    : UNIVERSAL                         { $$ = machineint($1, false); }
    | '-' UNIVERSAL                     { $$ = machineint($2, true); }
    ;

/* ---------------------------------------------------------------- match arms */

/* Every kind of match has the same shape: arms in text order (an arm with
   an error is left out), each "::" with its jokers, declared while the arm
   is read, one or more patterns read in Z, and the arm's tactic.  The
   patterns are kept newest first while they grow. */
armhead: COLONCOLON optjokdecls         { setlanguage(ZEDLEX); scopejoks($2); $$ = $2; } ;

exprmatch
    : exprmatch exprarm                 { $$ = armmore($1, $2); }
    | exprarm                           { $$ = armmore(nil, $1); }
    ;
exprarm
    : armhead exprpats tactic           { $$ = arm(con::termpat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBAREXPR"); $$ = bottom; }
    ;
exprpats
    : exprpats tozed exprpat            { $$ = mkconslist($3, $1); }
    | exprpat                           { $$ = mkconslist($1, nil); }
    ;
exprpat
    : '|' optnl expression SPOT         { $$ = piece($3); }
    | '|' error                         { $$ = pieceerror("S_PATCASEEXPR", bottom); }
    ;

predmatch
    : predmatch predarm                 { $$ = armmore($1, $2); }
    | predarm                           { $$ = armmore(nil, $1); }
    ;
predarm
    : armhead predpats tactic           { $$ = arm(con::predpat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARPRED"); $$ = bottom; }
    ;
predpats
    : predpats tozed predpat            { $$ = mkconslist($3, $1); }
    | predpat                           { $$ = mkconslist($1, nil); }
    ;
predpat
    : '|' predicate SPOT                { $$ = piece($2); }
    | '|' error                         { $$ = pieceerror("S_PATCASEPRED", bottom); }
    ;

exprsmatch
    : exprsmatch exprsarm               { $$ = armmore($1, $2); }
    | exprsarm                          { $$ = armmore(nil, $1); }
    ;
exprsarm
    : armhead exprspats tactic          { $$ = arm(con::termspat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBAREXPRS"); $$ = bottom; }
    ;
exprspats
    : exprspats tozed exprspat          { $$ = mkconslist($3, $1); }
    | exprspat                          { $$ = mkconslist($1, nil); }
    ;
exprspat
    : '|' optnl optexprs SPOT           { $$ = piece(frm2terms(tfterms2($3))); }
    | '|' error                         { $$ = pieceerror("S_PATCASEEXPRS", mknilterms()); }
    ;

declsmatch
    : declsmatch declsarm               { $$ = armmore($1, $2); }
    | declsarm                          { $$ = armmore(nil, $1); }
    ;
declsarm
    : armhead declspats tactic          { $$ = arm(con::declspat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARDECLS"); $$ = bottom; }
    ;
declspats
    : declspats tozed declspat          { $$ = mkconslist($3, $1); }
    | declspat                          { $$ = mkconslist($1, nil); }
    ;
declspat
    : '|' optnl optdecls SPOT           { $$ = piece($3); }
    | '|' error                         { $$ = pieceerror("S_PATCASEDECLS", bottom); }
    ;

stxtmatch
    : stxtmatch stxtarm                 { $$ = armmore($1, $2); }
    | stxtarm                           { $$ = armmore(nil, $1); }
    ;
stxtarm
    : armhead stxtpats tactic           { $$ = arm(con::schpat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARSTXT"); $$ = bottom; }
    ;
stxtpats
    : stxtpats tozed stxtpat            { $$ = mkconslist($3, $1); }
    | stxtpat                           { $$ = mkconslist($1, nil); }
    ;
stxtpat
    : '|' optnl schematext SPOT         { $$ = piece($3); }
    | '|' error                         { $$ = pieceerror("S_PATCASESTXT", bottom); }
    ;

declmatch
    : declmatch declarm                 { $$ = armmore($1, $2); }
    | declarm                           { $$ = armmore(nil, $1); }
    ;
declarm
    : armhead declpats tactic           { $$ = arm(con::decpat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARDECL"); $$ = bottom; }
    ;
declpats
    : declpats tozed declpat            { $$ = mkconslist($3, $1); }
    | declpat                           { $$ = mkconslist($1, nil); }
    ;
declpat
    : '|' optnl basicdecl SPOT          { $$ = piece(onedecl($3)); }
    | '|' error                         { $$ = pieceerror("S_PATCASEDECL", bottom); }
    ;

namesmatch
    : namesmatch namesarm               { $$ = armmore($1, $2); }
    | namesarm                          { $$ = armmore(nil, $1); }
    ;
namesarm
    : armhead namespats tactic          { $$ = arm(con::namespat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARNAMES"); $$ = bottom; }
    ;
namespats
    : namespats tozed namespat          { $$ = mkconslist($3, $1); }
    | namespat                          { $$ = mkconslist($1, nil); }
    ;
namespat
    : '|' optnl optnames SPOT           { $$ = piece($3); }
    | '|' error                         { $$ = pieceerror("S_PATCASENAMES", bottom); }
    ;

typematch
    : typematch typearm                 { $$ = armmore($1, $2); }
    | typearm                           { $$ = armmore(nil, $1); }
    ;
typearm
    : armhead typepats tactic           { $$ = arm(con::typepat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARTYPE"); $$ = bottom; }
    ;
typepats
    : typepats tozed typepat            { $$ = mkconslist($3, $1); }
    | typepat                           { $$ = mkconslist($1, nil); }
    ;
typepat
    : '|' optnl typeform SPOT           { $$ = piece(tftype($3)); }
    | '|' error                         { $$ = pieceerror("S_PATCASETYPE", bottom); }
    ;

renmsmatch
    : renmsmatch renmsarm               { $$ = armmore($1, $2); }
    | renmsarm                          { $$ = armmore(nil, $1); }
    ;
renmsarm
    : armhead renmspats tactic          { $$ = arm(con::renmspat, $1, $3, $2); }
    | COLONCOLON optjokdecls error      { report("S_PATCASEBARRENMS"); $$ = bottom; }
    ;
renmspats
    : renmspats tozed renmspat          { $$ = mkconslist($3, $1); }
    | renmspat                          { $$ = mkconslist($1, nil); }
    ;
renmspat
    : '|' optnl optrenames SPOT         { $$ = piece($3); }
    | '|' error                         { $$ = pieceerror("S_PATCASERENMS", bottom); }
    ;

optrenames
    : renames
    | %empty                            { $$ = mknilrenms(); }
    ;

/* ---------------------------------------------------------------- type patterns */

typeform
    : JOKTYPE                           { $$ = mkjoktype($1); }
    | PRE typeform                      { $$ = typeop($1, U'\u2119', lst($2)); }
    | typeform I typeform               { $$ = typeop($2, U'\u00d7', lst($1, $3)); }
    | '(' typeform ')'                  { $$ = mkparentype($2); }
    | plainname                         { $$ = mknametype($1); }
    | STXTBRA typefields ']'            { $$ = mkschematype(mkschemasig(reverse($2))); }
    | '[' ']'                           { $$ = mkschematype(mkschemasig(nil)); }
    | WILDTYPE                          { $$ = mkwildtype(); }
    ;

/* Newest first. */
typefields
    : typefields ';' name ':' typeform  { $$ = mkconslist(typefield($3, $5), $1); }
    | name ':' typeform                 { $$ = mkconslist(typefield($1, $3), nil); }
    ;

%%
