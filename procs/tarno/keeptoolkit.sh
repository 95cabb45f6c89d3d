#!/bin/sh
# Keeps the checked toolkit as the installation's heap image: the toolkit
# gathered, then checked and kept by tarno beside its source.  A toolkit
# with errors keeps no image (sessions then start without one); the build
# goes on and says so.
# Usage: keeptoolkit.sh <zgather> <tarno> <library directory> <stamp file>
zgather=$1 tarno=$2 lib=$3 stamp=$4
rm -f "$lib/toolkit.k"
if TARNOPATH=$lib MARKUP=groff "$zgather" toolkit | TARNOPATH=$lib MARKUP=groff "$tarno" -v -l -k toolkit > "$stamp.log" 2>&1; then
    echo "kept $lib/toolkit.k" > "$stamp"
else
    echo "the toolkit has errors (see $stamp.log): no toolkit.k kept"
    echo "no toolkit.k: the toolkit has errors" > "$stamp"
fi
