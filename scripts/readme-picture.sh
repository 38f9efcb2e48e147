#!/usr/bin/env bash
# Retakes docs/images/workbench.png, the README's picture: the workbench with the examples open, halted at a
# breakpoint that an agent set, with the agent's to-dos in Dravik.
#
#     scripts/readme-picture.sh [light|dark] [en|de]
#
# The examples lie in /home/ada/Examples, as a user's would, so that the status bar shows a path that says nothing of
# this machine: the script runs in a mount namespace of its own (it needs root, as the tests do), in which /home is an
# empty memory file system that goes with the namespace. The workbench runs off screen, with settings of its own.
source "$(dirname "$0")/common.sh"

theme=${1:-light}
language=${2:-en}
if [ -z "${KELM_PICTURE_NAMESPACE:-}" ]; then
    build release product
    exec unshare --mount --propagation private env KELM_PICTURE_NAMESPACE=1 "$0" "$theme" "$language"
fi

mount -t tmpfs tmpfs /home
home=/home/ada
mkdir -p "$home/.config" "$home/.local/share"
cp -r "$root/examples" "$home/Examples"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
output=$(mktemp)
HOME=$home APPDATA=$home/.config ProgramData=$home/.local/share \
    "$root/build/release/bin/kelm-workbench" --headless --theme="$theme" --language="$language" \
    --kelm-mcp-port:"$port" "$home/Examples/Examples.groupproj" >"$output" 2>&1 &
workbench=$!
trap 'kill "$workbench" 2>/dev/null; wait "$workbench"; rm -f "$output"' EXIT
for _ in $(seq 600); do
    grep -q "Kelm Workbench is ready." "$output" && break
    kill -0 "$workbench" 2>/dev/null || { cat "$output"; fail "the workbench did not start"; }
    sleep 0.2
done
step "Set the scene and capture it" node "$root/scripts/readme-picture.mjs" "http://127.0.0.1:$port/mcp" \
    "$home/Examples" "$root/docs/images/workbench.png"
