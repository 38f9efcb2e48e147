#!/usr/bin/env bash
# Installs what is missing for a purpose: build, run (default), test, bench or fuzz. With nothing missing it needs no
# network.
source "$(dirname "$0")/common.sh"

purpose=${1:-run}
list=$root/scripts/packages.txt
peers=$root/tests/peers
grep -qxF "[$purpose]" "$list" || fail "usage: scripts/setup.sh [build|run|test|bench|fuzz]"

wanted_packages() {
    awk -v last="[$purpose]" '/^\[/ { if (done) exit; done = $0 == last; next } /^[a-z]/' "$list"
}

# A line "name>=version" asks for at least that version; Debian 12's backports have it where Debian 12 has an older one.
package_name() { echo "${1%%>=*}"; }
wanted_version() { [[ $1 == *'>='* ]] && echo "${1#*>=}"; }

is_installed() {
    local name version
    name=$(package_name "$1")
    version=$(wanted_version "$1") || version=
    case $name in
    nodejs) command -v node >/dev/null ;; # often installed from elsewhere, with npm inside
    npm) command -v npm >/dev/null ;;
    *)
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$name" 2>/dev/null)" = installed ] || return 1
        [ -z "$version" ] || dpkg --compare-versions "$(dpkg-query -W -f '${Version}' "$name")" ge "$version"
        ;;
    esac
}

# Adds the backports of this Debian release, from the mirror that its own packages come from.
enable_backports() {
    local codename mirror sources
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    sources=/etc/apt/sources.list.d/$codename-backports.list
    [ ! -e "$sources" ] || return 0
    mirror=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' |
        awk -v release="$codename" '$2 == release { print $1; exit }')
    [ -n "$mirror" ] || fail "no package source of Debian $codename is configured, so its backports cannot be added"
    echo "deb $mirror $codename-backports main" | "${sudo[@]}" tee "$sources" >/dev/null
}

# The apt-get argument for a wanted package: from the backports when it needs a version.
install_target() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    if wanted_version "$1" >/dev/null; then
        echo "$(package_name "$1")/$codename-backports"
    else
        echo "$1"
    fi
}

install_packages() {
    local package missing=() backports=false apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q)
    sudo=()
    command -v dpkg-query >/dev/null || fail "Kelm is built on Debian 12; scripts/packages.txt lists what it needs"
    for package in $(wanted_packages); do
        is_installed "$package" && continue
        missing+=("$(install_target "$package")")
        ! wanted_version "$package" >/dev/null || backports=true
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "==> Everything needed to $purpose Kelm is installed"
        return 0
    fi
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || fail "installing ${missing[*]} needs root: run this as root, or install sudo"
        sudo=(sudo)
        apt=(sudo "${apt[@]}")
    fi
    ! $backports || step "Add the backports of this Debian release" enable_backports
    step "Update the package index" "${apt[@]}" update
    step "Install ${missing[*]}" "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

install_peers() {
    local stamp=$peers/node_modules/.installed-lock.json
    if cmp -s "$peers/package-lock.json" "$stamp"; then
        echo "==> The npm packages that the tests talk to are installed"
        return 0
    fi
    step "Install the npm packages that the tests talk to" env -C "$peers" npm ci --no-audit --no-fund --ignore-scripts
    cp "$peers/package-lock.json" "$stamp"
}

install_packages
case $purpose in test | bench) install_peers ;; esac
