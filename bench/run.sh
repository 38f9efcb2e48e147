#!/usr/bin/env bash
# Builds and runs the benchmarks, or those whose name contains the argument. Use an otherwise idle machine.
# Every benchmark runs, also after one has failed; those that failed are named at the end, and the exit status says
# whether any did.
source "$(dirname "$0")/../scripts/common.sh"

"$root/scripts/setup.sh" bench
build release benchmarks
shopt -s nocaseglob nullglob
programs=("$root"/build/release/bench/bin/*"${1:-}"*)
[ ${#programs[@]} -gt 0 ] || fail "no benchmark's name contains \"${1:-}\""
failed=()
for program in "${programs[@]}"; do
    echo "==> ${program##*/}"
    "$program" || failed+=("${program##*/} (exit status $?)")
done
[ ${#failed[@]} -eq 0 ] || fail "$(printf '%s\n' "${#failed[@]} of ${#programs[@]} benchmarks failed:" "${failed[@]}")"
echo "All ${#programs[@]} benchmarks ran to their end."
