#!/usr/bin/env bash
# Builds and runs the soak; see Soak.cpp.
#
#   bench/soak/run.sh [seconds, 300 by default] [preset, release by default]
source "$(dirname "$0")/../../scripts/common.sh"

preset=${2:-release}
"$root/scripts/setup.sh" test
build "$preset" Soak
export ASAN_OPTIONS=intercept_tls_get_addr=0 LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
step "Soak" "$root/build/$preset/bench/Soak" "${1:-300}"
