#!/usr/bin/env bash
# Formats every C++ file; with --check it only reports those that are not formatted.
source "$(dirname "$0")/common.sh"
cd "$root"

options=(-i)
[ "${1:-}" != --check ] || options=(--dry-run --Werror)
git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' ':!*/fixtures/*' |
    xargs -0 -n 32 -P "$(nproc)" clang-format "${options[@]}"
