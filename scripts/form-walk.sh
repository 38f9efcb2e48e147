#!/usr/bin/env bash
# Walks the real forms of ../shared/corpus/forms (or of the folder that KELM_FORM_CORPUS names) through the designer's
# tools, each check on each form a test of its own, in text and as binary; .ci/run runs it after ./test.sh has built
# it. Every check holds for every form. Arguments go to the walk: --gtest_filter='*JvOutlookBarForm*' runs one form.
source "$(dirname "$0")/common.sh"

corpus=${KELM_FORM_CORPUS:-$root/../shared/corpus/forms}
[ -d "$corpus" ] || fail "no forms to walk in $corpus"

KELM_FORM_CORPUS=$(realpath "$corpus") "$root/build/release/tests/McpFormCorpusWalk" "$@"
