/* Declarations as the grammar writes them. */
%token NAME 269 STROKE 267
%token <cell> DEFEQ 323 FREEEQ 324
%token END 299
%%
