#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test. Arguments go to ctest: ./test.sh -R Json
source "$(dirname "$0")/scripts/common.sh"

"$root/scripts/setup.sh" test
build release
run_tests release "$@"
