#!/usr/bin/env bash
# Builds and runs the benchmarks, or those whose name contains the argument. Use an otherwise idle machine.
source "$(dirname "$0")/../scripts/common.sh"

"$root/scripts/setup.sh" test
build release benchmarks
shopt -s nocaseglob nullglob
programs=("$root"/build/release/bench/bin/*"${1:-}"*)
[ ${#programs[@]} -gt 0 ] || fail "no benchmark's name contains \"${1:-}\""
for program in "${programs[@]}"; do
    step "${program##*/}" "$program"
done
