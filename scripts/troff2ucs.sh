#!/bin/sh
# Writes the troff special-character table orv/lib/troff2ucs: one line
# "xx hhhh" per two-character glyph name of GNU troff's PostScript fonts,
# with the code point that groff -Tutf8 renders the name as.  Names that
# render as nothing or as more than one character are left out.  Run by hand;
# the table is committed.
#   scripts/troff2ucs.sh [fontdir] > orv/lib/troff2ucs
set -eu
fontdir=${1:-/usr/share/groff/current/font}
names=$(
    for f in "$fontdir"/devps/*; do
        [ -f "$f" ] || continue
        grep -q '^charset' "$f" || continue
        sed -n '/^charset/,$p' "$f" | awk 'length($1) == 2 && $1 !~ /[][\\"]/ { print $1 }'
    done | LC_ALL=C sort -u
)
for n in $names; do
    printf '.nf\n\\[%s]\n' "$n" | groff -Tutf8 -P-c 2>/dev/null | od -An -v -tx1 |
    awk -v name="$n" '
        function hex(s,   i, v, c) {
            v = 0
            for (i = 1; i <= length(s); i++) {
                c = index("0123456789abcdef", substr(s, i, 1)) - 1
                v = v * 16 + c
            }
            return v
        }
        { for (i = 1; i <= NF; i++) b[nb++] = hex($i) }
        END {
            # The rendered line, without blanks and newlines.
            chars = 0; code = 0; k = 0
            while (k < nb) {
                x = b[k]
                if (x == 10 || x == 32) { k++; continue }
                if (x < 128) { len = 1; v = x }
                else if (x >= 240) { len = 4; v = x - 240 }
                else if (x >= 224) { len = 3; v = x - 224 }
                else { len = 2; v = x - 192 }
                for (j = 1; j < len; j++) v = v * 64 + (b[k + j] - 128)
                k += len; chars++; code = v
            }
            if (chars == 1) printf "%s %x\n", name, code
        }'
done
