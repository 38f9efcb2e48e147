#!/usr/bin/env node
// Sets the scene of the README's picture through the MCP server of a running workbench, as an agent would, and
// captures the main window. scripts/readme-picture.sh starts the workbench and calls this.
//
//   scripts/readme-picture.mjs ADDRESS EXAMPLES_FOLDER PICTURE
const [address, examples, picture] = process.argv.slice(2);
const headers = { 'Content-Type': 'application/json', Accept: 'application/json, text/event-stream' };
let id = 0;

async function request(method, params) {
    const response = await fetch(address, {
        method: 'POST', headers, body: JSON.stringify({ jsonrpc: '2.0', id: ++id, method, params }) });
    const { result, error } = await response.json();
    if (!result)
        throw new Error(`${method}: ${error?.message ?? response.status}`);
    headers['Mcp-Session-Id'] ??= response.headers.get('Mcp-Session-Id');
    return result;
}

/// The tool's answer as JSON; throws with the answer's text when the tool refuses.
async function call(name, args = {}) {
    const result = await request('tools/call', { name, arguments: args });
    const text = result.content?.map(({ text }) => text).join('\n') ?? '';
    if (result.isError)
        throw new Error(`${name}: ${text}`);
    try {
        return JSON.parse(text);
    } catch {
        return text;
    }
}

async function until(condition, what) {
    for (let tries = 0; tries < 300; ++tries) {
        if (await condition())
            return;
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
    throw new Error(`Gave up waiting for ${what}`);
}

const project = 'Invoice';
const unit = `${examples}/Invoice/InvoiceModel.pas`;
const todos = [
    { title: 'Round the tax once for each rate', status: 'in_progress', priority: 'high', category: 'bugfix' },
    { title: "Print the customer's address above the lines", category: 'feature' },
    { title: 'Refuse a negative quantity', status: 'testing', priority: 'high', category: 'bugfix' },
    { title: 'Show the delivery charge on a line of its own', priority: 'low', category: 'feature' },
    { title: 'Tests for PercentOf with negative amounts', status: 'testing', category: 'test' },
];

await request('initialize', {
    protocolVersion: '2025-11-25', capabilities: {}, clientInfo: { name: 'readme-picture', version: '1' } });
await call('project_set_active', { project });
const added = [];
for (const todo of todos)
    added.push(await call('drav_add', { project, ...todo }));
await call('editor_open_file', { fileName: unit });
const lines = (await import('node:fs')).readFileSync(unit, 'utf8').split(/\r?\n/);
const lineNumber = lines.findIndex((line) => line.includes('Result := PercentOf(')) + 1;
await call('debug_add_breakpoint', { fileName: unit, lineNumber });
await call('debug_run', { project, wait_for_window: false });
await until(async () => !(await request('tools/call', { name: 'debug_get_call_stack', arguments: {} })).isError,
    'the breakpoint');
// The debugger brings its call stack to the front when it halts; the to-dos share its dock.
await call('drav_show', { project, id: added[0].id ?? added[0].item?.id });
// The tool bar's buttons follow the halt once the workbench is idle, which no tool reports.
await new Promise((resolve) => setTimeout(resolve, 1000));
await call('ide_capture_window', { target: 'main', path: picture });
await fetch(address, { method: 'DELETE', headers });
