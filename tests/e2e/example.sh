#!/bin/sh
# The example with the prelude and the toolkit gathered by zgather in both
# mark-ups and delivered by the parse driver (zparse, which has no checker
# and so makes no Delta or Xi schemas): the paragraph kinds
# expected and no syntax report; the same set converted without any
# directive and run through optable parses too; then a copy with errors
# seeded in two paragraphs gives exactly the expected keys, in order, each
# with its file and a line inside its paragraph.
# Usage: example.sh <installation root> <zparse> <source tree>
set -eu
root=$1 zparse=$2 src=$3
work=${TMP:-/tmp}/e2e.$$
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
kit="prelude set_toolkit relation_toolkit function_toolkit number_toolkit sequence_toolkit standard_toolkit"
fail=0

# zgather gathers the document with the sections it builds on (it writes
# the section's mark-up file beside the document, so it works on a copy);
# with plain=1 the kit and the document are converted as they are, without
# the preprocessor's directives, and listed by optable.
plain=0
parse() {   # suffix converter markup document out
    if [ $plain = 1 ]; then
        for s in $kit; do cat "$src/orv/lib/$s.$1"; done > "$work/set"
        cat "$4" >> "$work/set"
        TARNO=$root "$root/orv/bin/$2" < "$work/set" > "$work/set.u"
        TARNO=$root "$root/orv/bin/optable" "$work/set.u" > "$work/set.o"
    else
        mkdir -p "$work/doc"
        [ "$4" = "$work/doc/$(basename "$4")" ] || cp "$4" "$work/doc/"
        name=$(basename "$4"); name=${name%.*}
        MARKUP=$3 TARNO=$root TARNOPATH="$work/doc" "$root/orv/bin/zgather" "$name" > "$work/set.o"
    fi
    MARKUP=$3 TARNO=$root "$zparse" "$(basename "$4")" < "$work/set.o" > "$5"
}

check() {   # what expected got
    if [ "$2" != "$3" ]; then
        echo "FAIL $1"; echo "  expected: $2"; echo "  got:      $3"; fail=1
    else
        echo "ok   $1"
    fi
}

expected=$(tr '\n' ' ' < "$src/tests/e2e/example.kinds")
for m in z:roffmark:groff tex:rararor:latex; do
    suffix=${m%%:*} rest=${m#*:}
    converter=${rest%%:*} markup=${rest#*:}
    parse "$suffix" "$converter" "$markup" "$src/examples/birthdaybook.$suffix" "$work/out"
    check "$suffix: paragraph kinds" "$expected" \
        "$(grep -v 'linedef\|informaldef\|filedef' "$work/out" | sed 's/^[^ ]* //' | tr '\n' ' ')"
    check "$suffix: no syntax report" "0" "$(grep -c ' yydef ' "$work/out" || true)"
    # Without a root-path or file directive, optable's empty ones parse.
    plain=1
    parse "$suffix" "$converter" "$markup" "$src/examples/birthdaybook.$suffix" "$work/out"
    plain=0
    check "$suffix: no directives, no syntax report" "0" "$(grep -c ' yydef ' "$work/out" || true)"
done

# The lending library, a larger state machine: in both mark-ups it parses
# without a syntax report, gathered and converted plainly, into the same 49
# paragraphs (its own, from its section header on).
ownkinds() {   # out
    sed -n '/ sectdef$/h; / sectdef$/!H; ${x;p}' "$1" | grep -v 'linedef\|informaldef\|filedef\|enddocdef' | sed 's/^[^ ]* //' | tr '\n' ' '
}
library=""
for m in z:roffmark:groff tex:rararor:latex; do
    suffix=${m%%:*} rest=${m#*:}
    converter=${rest%%:*} markup=${rest#*:}
    for plain in 0 1; do
        parse "$suffix" "$converter" "$markup" "$src/examples/library.$suffix" "$work/out"
        check "library $suffix (plain $plain): no syntax report" "0" "$(grep -c ' yydef ' "$work/out" || true)"
        kinds=$(ownkinds "$work/out")
        check "library $suffix (plain $plain): paragraphs" "49" "$(echo $kinds | wc -w)"
        [ -n "$library" ] || library=$kinds
        check "library $suffix (plain $plain): the same paragraphs" "$library" "$kinds"
    done
done
plain=0

# Seeded errors: a stray ']' in the schema BirthdayBook, an unclosed '(' in the
# schema Success.
seed() {   # suffix
    mkdir -p "$work/doc"
    sed -e 's/^\( *known : \\*power NAME\)\(.*\)$/\1 ]\2/' -e 's/^\( *\)result! : /\1result! : (/' \
        "$src/examples/birthdaybook.$1" > "$work/doc/birthdaybook.$1"
}
for m in z:roffmark:groff tex:rararor:latex; do
    suffix=${m%%:*} rest=${m#*:}
    converter=${rest%%:*} markup=${rest#*:}
    seed "$suffix"
    parse "$suffix" "$converter" "$markup" "$work/doc/birthdaybook.$suffix" "$work/out"
    # The lines of the two paragraphs in the seeded file.
    first=$(grep -n 'BirthdayBook$\|{BirthdayBook}$' "$work/doc/birthdaybook.$suffix" | head -1 | cut -d: -f1)
    second=$(grep -n 'Success$\|{Success}$' "$work/doc/birthdaybook.$suffix" | head -1 | cut -d: -f1)
    got=""
    for r in $(grep ' yydef ' "$work/out" | awk '{ print $1 }'); do
        line=$(echo "$r" | sed 's/.*:\([0-9-]*\):$/\1/')
        file=$(basename "$(echo "$r" | sed 's/:[0-9-]*:$//')")
        if [ "$line" -ge "$first" ] && [ "$line" -le $((first + 6)) ]; then got="$got $file:first"
        elif [ "$line" -ge "$second" ] && [ "$line" -le $((second + 5)) ]; then got="$got $file:second"
        else got="$got $file:$line"; fi
    done
    check "$suffix: seeded keys" "$(cat "$src/tests/e2e/seeded")" "$(grep ' yydef ' "$work/out" | awk '{ print $3 }' | tr '\n' ' ')"
    check "$suffix: seeded places" " birthdaybook.$suffix:first birthdaybook.$suffix:second" "$got"
done
exit $fail
