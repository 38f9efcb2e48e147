# Sourced by the project's scripts: the repository's root, named steps, and building a preset.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
    echo "error: $*" >&2
    exit 1
}

# step DESCRIPTION COMMAND...: announces a step, and names it if it fails.
step() {
    local description=$1
    shift
    echo "==> $description"
    "$@" || fail "this step failed: $description"
}

# As many jobs as there are cores, but no more than the memory can hold compilers.
job_count() {
    local cores memory_gib
    cores=$(nproc)
    memory_gib=$(awk '/^MemTotal/ { print int($2 / 1048576) + 1 }' /proc/meminfo)
    echo "${KELM_JOBS:-$((cores < memory_gib ? cores : memory_gib))}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    if [ ! -f "$root/build/$preset/build.ninja" ]; then
        step "Configure the $preset build" env -C "$root" cmake --preset "$preset" --log-level=WARNING
    fi
    step "Build $preset" env -C "$root" cmake --build --preset "$preset" -j "$(job_count)" ${1:+--target} "$@"
    # A program or module whose target is gone would stay behind, never rebuilt: bench/run.sh would run such a
    # benchmark, and the host loads every plug-in in its folder.
    step "Remove what the $preset build no longer makes" ninja -C "$root/build/$preset" -t cleandead
}

# run_tests PRESET [CTEST OPTION...]
run_tests() {
    local preset=$1
    shift
    step "Run the tests of the $preset build" env -C "$root" ctest --preset "$preset" -j "$(job_count)" "$@"
}
