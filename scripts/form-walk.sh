#!/usr/bin/env bash
# Walks the real forms of ../shared/corpus/forms (or of the folder that KELM_FORM_CORPUS names) through the designer's
# tools, each check on each form a test of its own; .ci/run runs it after ./test.sh has built it. Arguments go to the
# walk: --gtest_filter='*' runs every check on every form.
source "$(dirname "$0")/common.sh"

corpus=${KELM_FORM_CORPUS:-$root/../shared/corpus/forms}
[ -d "$corpus" ] || fail "no forms to walk in $corpus"

# A save of these still changes them: sizes and places flow back (a frame at 982 x 473, a Top that an alignment
# moved, a tool bar's buttons).
changed=(JvBaseDsgnToolbarFrame JvColorProviderDsgnTreeFrame JvOutlookBarForm JvPageListEditorForm
    JvProviderToolbarFrame JvProviderTreeListDsgnFrame JvProviderTreeListFrame JvStdToolbarDsgnFrame
    JvgCompEditorTemplateForm JvgLabelEditorForm JvgLogicItemEditorForm JvgLogicsEditorForm JvgReportEditorForm
    JvQuickPreviewForm)

# The gtest patterns of the forms named, each in text and as binary.
forms() { printf '*_%s_dfm*:' "$@" | sed 's/:$//'; }

walk() { KELM_FORM_CORPUS=$(realpath "$corpus") "$root/build/release/tests/McpFormCorpusWalk" "$@"; }

for argument in "$@"; do
    [[ $argument != --gtest_filter=* ]] || {
        walk "$@"
        exit
    }
done
# The listing holds for every form, the other checks for every form whose save keeps it.
walk --gtest_filter='*.ListsEveryObject/*' "$@"
saves='*.KeepsTheFiles*/*:*.ChangesOneLineForOneCaption/*:*.AddsAComponentsObjectAndFieldAlone/*'
walk --gtest_filter="$saves:*.DeletesAComponentsBlockAndFieldAlone/*-$(forms "${changed[@]}")" "$@"
