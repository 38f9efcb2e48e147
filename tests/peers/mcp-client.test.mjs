// The official MCP client against the transport module, at every protocol version. Argument: the sample server.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Client, StreamableHTTPClientTransport, fromJsonSchema } from '@modelcontextprotocol/client';
import { startServer } from './served.mjs';

const stateless = '2026-07-28';
let server;
before(async () => (server = await startServer(process.argv[2])));
after(() => server.stop());

async function connect(version) {
    const options =
        version === stateless ? { versionNegotiation: { mode: { pin: version } } } : { supportedProtocolVersions: [version] };
    const client = new Client({ name: 'official', version: '1.0.0' }, options);
    await client.connect(new StreamableHTTPClientTransport(new URL(server.url)));
    return client;
}

async function checkTools(client) {
    const { tools } = await client.listTools();
    assert.deepEqual(tools.find((tool) => tool.name === 'echo').inputSchema.required, ['text']);

    const text = 'Grüße \u{1F600} "quoted"\r\n';
    assert.deepEqual((await client.callTool({ name: 'echo', arguments: { text } })).content, [{ type: 'text', text }]);
    const caller = await client.callTool({ name: 'describe_call', arguments: { z: 1, a: [true] } });
    assert.equal(caller.structuredContent.arguments, '{"z":1,"a":[true]}');
    assert.equal(caller.structuredContent.client, 'official');
    assert.equal((await client.callTool({ name: 'test_error_handling' })).isError, true);
    await assert.rejects(client.callTool({ name: 'missing' }), { code: -32602 });
}

async function checkResources(client) {
    // There are more than fit on a page; the client follows the cursors.
    const { resources } = await client.listResources();
    assert.equal(new Set(resources.filter(({ uri }) => uri.startsWith('test://numbered/')).map(({ uri }) => uri)).size, 450);
    assert.equal((await client.listResourceTemplates()).resourceTemplates[0].uriTemplate, 'test://template/{id}/data');

    const read = async (uri) => (await client.readResource({ uri })).contents[0];
    assert.match((await read('test://template/7/data')).text, /template\/7\/data/);
    assert.equal(Buffer.from((await read('test://static-binary')).blob, 'base64').toString('latin1', 1, 4), 'PNG');
    await assert.rejects(read('test://missing'), /Resource not found/);
}

async function checkNotifications(client, version) {
    const uri = 'test://watched-resource';
    let heard;
    client.setNotificationHandler('notifications/resources/updated', ({ params }) => (heard = params.uri));
    if (version === stateless) await client.listen({ resourceSubscriptions: [uri] });
    else await client.subscribeResource({ uri });

    // The client opens its event stream in the background, so the first broadcasts may come too early.
    while (!heard) await client.callTool({ name: 'touch_resource', arguments: { uri } });
    assert.equal(heard, uri);
}

for (const version of ['2024-11-05', '2025-03-26', '2025-06-18', '2025-11-25', stateless]) {
    test(`protocol ${version}`, { timeout: 120_000 }, async (context) => {
        const client = await connect(version);
        context.after(() => client.close());
        assert.equal(client.getNegotiatedProtocolVersion(), version);
        assert.equal(client.getServerVersion().name, 'Kelm RAD Studio MCP');
        assert.match(client.getInstructions(), /^This MCP server/);
        assert.deepEqual(client.getServerCapabilities().extensions, { 'org.example/sample': { level: 2 } });

        await checkTools(client);
        await checkResources(client);
        await checkNotifications(client, version);
        const answer = await client.request({ method: 'sample/reflect', params: { n: 3 } }, fromJsonSchema({ type: 'object' }));
        assert.equal(answer.params.n, 3);
    });
}
