#!/usr/bin/env bash
# Installs what is missing for a purpose: build, run (default), test or fuzz. With nothing missing it needs no network.
source "$(dirname "$0")/common.sh"

purpose=${1:-run}
list=$root/scripts/packages.txt
peers=$root/tests/peers
grep -qxF "[$purpose]" "$list" || fail "usage: scripts/setup.sh [build|run|test|fuzz]"

wanted_packages() {
    awk -v last="[$purpose]" '/^\[/ { if (done) exit; done = $0 == last; next } /^[a-z]/' "$list"
}

is_installed() {
    case $1 in
    nodejs) command -v node >/dev/null ;; # often installed from elsewhere, with npm inside
    npm) command -v npm >/dev/null ;;
    *) [ "$(dpkg-query -W -f '${db:Status-Status}' "$1" 2>/dev/null)" = installed ] ;;
    esac
}

install_packages() {
    local package missing=() apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q)
    command -v dpkg-query >/dev/null || fail "Kelm is built on Debian 12; scripts/packages.txt lists what it needs"
    for package in $(wanted_packages); do
        is_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || fail "installing ${missing[*]} needs root: run this as root, or install sudo"
        apt=(sudo "${apt[@]}")
    fi
    step "Update the package index" "${apt[@]}" update
    step "Install ${missing[*]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

install_peers() {
    local stamp=$peers/node_modules/.installed-lock.json
    cmp -s "$peers/package-lock.json" "$stamp" && return 0
    step "Install the npm packages that the tests talk to" env -C "$peers" npm ci --no-audit --no-fund --ignore-scripts
    cp "$peers/package-lock.json" "$stamp"
}

install_packages
[ "$purpose" != test ] || install_peers
