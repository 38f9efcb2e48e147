#!/usr/bin/env bash
# Walks the real forms of ../shared/corpus/forms (or of the folder that KELM_FORM_CORPUS names) through the designer's
# tools, each check on each form a test of its own; .ci/run runs it after ./test.sh has built it. Arguments go to the
# walk: --gtest_filter='*' runs every check on every form.
source "$(dirname "$0")/common.sh"

corpus=${KELM_FORM_CORPUS:-$root/../shared/corpus/forms}
[ -d "$corpus" ] || fail "no forms to walk in $corpus"

# The checks that hold for every form.
checks='*.ListsEveryObject/*'
KELM_FORM_CORPUS=$(realpath "$corpus") "$root/build/release/tests/McpFormCorpusWalk" --gtest_filter="$checks" "$@"
