// The official conformance scenarios that apply to a server with text tools, resources and logging, against the
// transport module. Argument: the sample server.
import { after, before, describe, test } from 'node:test';
import { checkConformance } from './conformance.mjs';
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

let server;
before(async () => (server = await startServer(process.argv[2])));
after(() => server.stop());

for (const [version, names] of Object.entries(scenarios)) {
    describe(version, { concurrency: 2 }, () => {
        for (const scenario of names) {
            test(scenario, (context) => checkConformance(context, server.url, scenario, version, inapplicable));
        }
    });
}
