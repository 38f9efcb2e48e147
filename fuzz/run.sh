#!/usr/bin/env bash
# fuzz/run.sh [seconds [target...]]: fuzzes each target (default: all, 120 s), JOBS (default 3) at a time.
# Fails when there is a finding. Logs, findings and the grown corpus stay in build/fuzz/work/<target>.
source "$(dirname "$0")/../scripts/common.sh"
cd "$root"

seconds=${1:-120}
targets=${*:2}

# The readers' own logs would drown libFuzzer's, which it writes past the closed descriptors.
fuzz_one() {
    local target=$1 work=build/fuzz/work/$1 status=0 dictionary=()
    mkdir -p "$work/corpus"
    [ -f "fuzz/dict/$target.dict" ] && dictionary=(-dict="fuzz/dict/$target.dict")
    KELM_FUZZ_TARGET=$target UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=tests/support/lsan.supp:print_suppressions=0 \
        ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer-16 llvm-symbolizer | head -1) nice build/fuzz/bin/kelm-fuzz \
        -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
        -print_final_stats=1 "${dictionary[@]}" -artifact_prefix="$work/" "$work/corpus" "fuzz/corpus/$target" \
        >"$work/log" 2>&1 || status=1
    echo "$target: $(awk '/number_of_executed_units/ { print $2 }' "$work/log") runs, $(
        grep -oE 'cov: [0-9]+ ft: [0-9]+' "$work/log" | tail -1)$(((status == 0)) || echo ", FINDING: see $work/log")"
    return $status
}

scripts/setup.sh fuzz
build fuzz
export seconds
export -f fuzz_one
echo "${targets:-$(ls fuzz/corpus)}" | xargs -n 1 -P "${JOBS:-3}" bash -c 'fuzz_one "$0"'
