#!/usr/bin/env bash
# Installs what is missing, builds Kelm and starts the workbench: in a window if there is a display, else headless.
#
#   ./run.sh [workbench options] [project file]
#
# Without a file it opens a private copy of the example, which stays in build/example.
source "$(dirname "$0")/scripts/common.sh"

app_data=${APPDATA:-${XDG_CONFIG_HOME:-$HOME/.config}}
program_data=${ProgramData:-${XDG_DATA_HOME:-$HOME/.local/share}}
example=$root/build/example

install_agent_resources() {
    local folder="$program_data/Quarnel Systems/Corvane"
    mkdir -p "$folder" && cp -r "$root/mcp/ref" "$folder/"
}

names_a_file() {
    local argument
    for argument; do
        [[ $argument == -* ]] || return 0
    done
    return 1
}

# The port may come from the settings or from a switch, and may be taken: only the server's log knows the outcome.
# The log says "localhost"; the address printed names 127.0.0.1, which a client reaches without a name lookup.
# Another workbench with the same settings writes to the same log. Each line names its process, and this script
# becomes the workbench, so ours are those of $$.
report_mcp_address() {
    local log="$app_data/Quarnel Systems/KELM Delphi Tools/mcp.log" size
    size=$(stat -c %s "$log" 2>/dev/null || echo 0)
    tail -c "+$((size + 1))" -F -s 0.1 --pid=$$ "$log" 2>/dev/null | sed -nuE \
        -e "/ \\[$$\\] /!d" \
        -e '/\] Server started on /{s/.*\] Server started on ([^ ]+) \(port from.*/==> MCP server: \1/; s#//localhost:#//127.0.0.1:#p}' \
        -e 's/.*\[error\] ((McpStartServer|Start ).*)\r/==> The MCP server did not start: \1/p' &
}

"$root/scripts/setup.sh" run
build release product
step "Put the agent resources in place" install_agent_resources
if ! names_a_file "$@"; then
    [ -d "$example" ] || step "Copy the example to $example" cp -r "$root/examples" "$example"
    set -- "$@" "$example/Examples.groupproj"
fi
report_mcp_address
# Code signing looks for signtool on the search path, as on Windows.
export PATH="$root/build/release/bin:$PATH"
exec "$root/build/release/bin/kelm-workbench" "$@"
