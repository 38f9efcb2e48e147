// The official conformance scenarios that apply to a server with text tools, resources and logging, against the
// transport module. Argument: the sample server.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { startServer } from './served.mjs';

const inBothEras = [
    'tools-list',
    'tools-call-simple-text',
    'tools-call-error',
    'resources-list',
    'resources-read-text',
    'resources-read-binary',
    'resources-templates-read',
    'server-sse-multiple-streams',
    'dns-rebinding-protection',
];
const scenarios = {
    '2025-11-25': [
        ...inBothEras,
        'server-initialize',
        'server-session-lifecycle',
        'ping',
        'logging-set-level',
        'resources-subscribe',
        'resources-unsubscribe',
    ],
    '2026-07-28': [...inBothEras, 'server-stateless', 'http-header-validation', 'sep-2164-resource-not-found', 'caching'],
};

// Single checks that need what the server does not offer.
const inapplicable = new Set([
    // No tool can require a capability of the client.
    'sep-2575-server-rejects-undeclared-capability',
    'sep-2575-missing-capability-http-400',
    // There are no prompts.
    'sep-2549-prompts-list-caching-hints',
]);

const local = (path) => fileURLToPath(new URL(path, import.meta.url));
let server;
before(async () => (server = await startServer(process.argv[2])));
after(() => server.stop());

// The runner's exit code says too little: a scenario also "passes" without having checked anything.
async function runChecks(scenario, version) {
    const folder = mkdtempSync(join(tmpdir(), 'kelm-conformance-'));
    try {
        const runner = ['--import', local('node20-shim.mjs'), local('node_modules/@modelcontextprotocol/conformance/dist/index.js')];
        const options = ['--url', server.url, '--scenario', scenario, '--spec-version', version, '--output-dir', folder];
        const output = await new Promise((resolve) =>
            execFile(process.execPath, [...runner, 'server', ...options], (_, out, err) => resolve(out + err)));
        const [results] = readdirSync(folder);
        assert.ok(results, output);
        return JSON.parse(readFileSync(join(folder, results, 'checks.json'), 'utf8'));
    } finally {
        rmSync(folder, { recursive: true });
    }
}

for (const [version, names] of Object.entries(scenarios)) {
    describe(version, { concurrency: 2 }, () => {
        for (const scenario of names) {
            test(scenario, async (context) => {
                const checks = (await runChecks(scenario, version)).filter(({ id }) => !inapplicable.has(id));
                const having = (...states) => checks.filter(({ status }) => states.includes(status));
                assert.deepEqual(having('FAILURE', 'WARNING').map(({ id, errorMessage }) => `${id}: ${errorMessage}`), []);
                assert.ok(having('SUCCESS').length > 0, 'nothing was checked');
                context.diagnostic(`${having('SUCCESS').length} passed; skipped: ${having('SKIPPED').map(({ id }) => id)}`);
            });
        }
    });
}
