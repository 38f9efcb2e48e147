#!/usr/bin/env bash
# Builds and runs the benchmarks, or those whose name contains the argument. Use an otherwise idle machine.
source "$(dirname "$0")/../scripts/common.sh"

"$root/scripts/setup.sh" test
build release benchmarks
shopt -s nocaseglob
for program in "$root"/build/release/bench/bin/*"${1:-}"*; do
    step "${program##*/}" "$program"
done
