#!/usr/bin/env bash
# Walks the real forms of ../shared/corpus/forms (or of the folder that KELM_FORM_CORPUS names) through the designer's
# tools, each check on each form a test of its own; .ci/run runs it after ./test.sh has built it. Arguments go to the
# walk: --gtest_filter='*' runs every check on every form.
source "$(dirname "$0")/common.sh"

corpus=${KELM_FORM_CORPUS:-$root/../shared/corpus/forms}
[ -d "$corpus" ] || fail "no forms to walk in $corpus"

# The checks that hold for every form. Three forms do not open yet: a form class declared in the implementation part
# of its unit, a frame stored as an object whose text names its components again, and a frame's component that an
# inherited object of the form names without the frame's own form file.
checks='*.ListsEveryObject/*-*JvBDECheckPasswordForm*:*JvSLDMappingEditorDialog*:*JvDataContextManagerForm*'
KELM_FORM_CORPUS=$(realpath "$corpus") "$root/build/release/tests/McpFormCorpusWalk" --gtest_filter="$checks" "$@"
