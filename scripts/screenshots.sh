#!/usr/bin/env bash
# Pictures of every window that the tests show, in both languages and both themes, for a person to look at and for
# scripts/contrast.py to measure:
#
#     scripts/screenshots.sh FOLDER [CTEST OPTION...]      e.g. scripts/screenshots.sh /tmp/shots -R SmartSetup
#
# Builds the release preset and runs the tests labelled "ui" four times, into FOLDER/en-light, FOLDER/en-dark,
# FOLDER/de-light and FOLDER/de-dark. A test checks its windows' texts in the run's language, and a test that chooses
# its own language or theme keeps it; a test that fails does not stop the run. What each run printed is in
# FOLDER/<look>.log.
source "$(dirname "$0")/common.sh"

[ $# -ge 1 ] || fail "usage: scripts/screenshots.sh FOLDER [CTEST OPTION...]"
folder=$(realpath -m "$1")
shift

build release
cd "$root"
for language in en de; do
    for theme in light dark; do
        look=$language-$theme
        mkdir -p "$folder/$look"
        echo "==> Take the screenshots in $look"
        KELM_SCREENSHOTS="$folder/$look" KELM_TEST_LANGUAGE=$language KELM_TEST_THEME=$theme \
            ctest --preset release -L '^ui$' -j "$(job_count)" "$@" >"$folder/$look.log" 2>&1 ||
            grep -A1000 "tests passed" "$folder/$look.log" | head -40
        echo "    $(find "$folder/$look" -name '*.png' | wc -l) pictures"
    done
done
