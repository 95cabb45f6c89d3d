%token NAME 268
%token UNKNOWN 300
%token DEFEQ
%%
