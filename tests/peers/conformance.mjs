// Runs one scenario of the official conformance suite.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const local = (path) => fileURLToPath(new URL(path, import.meta.url));

async function runChecks(url, scenario, version) {
    const folder = mkdtempSync(join(tmpdir(), 'kelm-conformance-'));
    try {
        const runner = ['--import', local('node20-shim.mjs'), local('node_modules/@modelcontextprotocol/conformance/dist/index.js')];
        const options = ['--url', url, '--scenario', scenario, '--output-dir', folder];
        if (version) options.push('--spec-version', version);
        const output = await new Promise((resolve) =>
            execFile(process.execPath, [...runner, 'server', ...options], (_, out, err) => resolve(out + err)));
        const [results] = readdirSync(folder);
        assert.ok(results, output);
        return JSON.parse(readFileSync(join(folder, results, 'checks.json'), 'utf8'));
    } finally {
        rmSync(folder, { recursive: true });
    }
}

// The runner's exit code says too little: a scenario also "passes" without having checked anything.
export async function checkConformance(context, url, scenario, version, inapplicable = new Set()) {
    const checks = (await runChecks(url, scenario, version)).filter(({ id }) => !inapplicable.has(id));
    const having = (...states) => checks.filter(({ status }) => states.includes(status));
    assert.deepEqual(having('FAILURE', 'WARNING').map(({ id, errorMessage }) => `${id}: ${errorMessage}`), []);
    assert.ok(having('SUCCESS').length > 0, 'nothing was checked');
    context.diagnostic(`${having('SUCCESS').length} passed; skipped: ${having('SKIPPED').map(({ id }) => id)}`);
}
