// Preloaded into the conformance runner, which imports fs.globSync. Node 20 lacks it, and no server scenario calls it.
import { register } from 'node:module';
import { isMainThread } from 'node:worker_threads';

const extendedFs = `export * from 'node:fs'; export { default } from 'node:fs';
    export function globSync() { throw new Error('fs.globSync needs Node 22'); }`;

export function resolve(specifier, context, next) {
    if (specifier === 'fs' && context.parentURL?.includes('/@modelcontextprotocol/conformance/'))
        return { url: `data:text/javascript,${encodeURIComponent(extendedFs)}`, shortCircuit: true };
    return next(specifier, context);
}

if (isMainThread) register(import.meta.url);
