// The official client and conformance suite against a running workbench that has the example open.
// Arguments: the server's address, the folder of its skills, the to-do folder of its active project, and the example.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, existsSync, writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { Client, StreamableHTTPClientTransport } from '@modelcontextprotocol/client';
import { checkConformance } from './conformance.mjs';

const [url, skillsFolder, todoFolder, exampleFolder] = process.argv.slice(2);
const client = new Client({ name: 'official', version: '1.0.0' }, { supportedProtocolVersions: ['2025-11-25'] });
before(() => client.connect(new StreamableHTTPClientTransport(new URL(url))));
after(() => client.close());

const read = async (uri) => (await client.readResource({ uri })).contents[0].text;

// The client opens its event stream in the background, so the change is repeated until it is heard of.
async function hearOf(uri, change) {
    const heard = new Promise((resolve) =>
        client.setNotificationHandler('notifications/resources/updated', ({ params }) => params.uri === uri && resolve()));
    await client.subscribeResource({ uri });
    const timer = setInterval(change, 1500);
    change();
    await heard.finally(() => clearInterval(timer));
}

test('every listed resource can be read', async () => {
    for (const { uri } of (await client.listResources()).resources) assert.ok(await read(uri), uri);
    assert.ok((await client.listTools()).tools.some(({ name }) => name === 'ide_list_dialogs'));
});

// Our skills have a URI scheme of their own, which the suite permits but remarks on.
const permitted = new Set(['sep-2640-skill-uri-scheme']);
for (const scenario of ['sep-2640-skills-enumeration', 'sep-2640-skills-manifest'])
    test(scenario, (context) => checkConformance(context, url, scenario, undefined, permitted));

test('a changed skill is announced', { timeout: 60_000 }, async () => {
    const uri = 'corvane://skill/ide-todos/SKILL.md';
    await hearOf(uri, () => appendFileSync(`${skillsFolder}/ide-todos/SKILL.md`, 'One more line.\n'));
    assert.match(await read(uri), /One more line/);
});

test('a changed to-do is announced', { timeout: 60_000 }, async () => {
    const todo = { id: 'A0001', title: 'From a shell', status: 'open' };
    await hearOf('drav://current/list', () => writeFileSync(`${todoFolder}/A0001.json`, JSON.stringify(todo)));
    assert.equal(JSON.parse(await read('drav://current/list/ALL')).items[0].title, todo.title);
    assert.deepEqual(JSON.parse(await read('drav://current/info')).countByStatus, { open: 1 });
    assert.equal(JSON.parse(await read('drav://current/next')).items[0].id, todo.id);
    assert.equal(await read('drav://current/notes/a0001'), '(This todo has no notes file.)');
    assert.match(await read('drav://current/notes/A0002'), /^# Error/);
});

// What an agent does to write a component and use it: build its package, install it, build a program on its unit.
test('a component package is built, installed and used by a program', async () => {
    const call = async (name, args) => {
        const { content, isError } = await client.callTool({ name, arguments: args });
        return { text: content[0].text, isError: Boolean(isError) };
    };
    const succeed = async (name, args) => {
        const reply = await call(name, args);
        assert.ok(!reply.isError, `${name}: ${reply.text}`);
        return reply.text.startsWith('{') ? JSON.parse(reply.text) : reply.text;
    };
    const library = `${exampleFolder}/MyComponents/Linux64/Debug/bplMyComponents.so`;

    await succeed('project_open', { path: `${exampleFolder}/MyComponents/MyComponents.dproj` });
    assert.equal((await succeed('project_compile', { project: 'MyComponents' })).success, true);
    assert.equal((await succeed('pkg_manage', { action: 'install', package: library })).success, true);
    const listed = await succeed('pkg_list_with_components', { filter: 'mything' });
    assert.deepEqual(listed.packages.map(({ name, components }) => [name, components]), [['MyComponents', ['TMyThing']]]);

    const clean = await call('project_clean', { project: 'MyComponents' });
    assert.ok(clean.isError && clean.text.includes(`The output file is still present: ${library}`), clean.text);
    assert.ok(existsSync(library), 'a clean leaves the installed package alone');

    const source = 'program UsesThing;\n\nuses\n  MyThing;\n\nbegin\n  with TMyThing.Create(nil) do\n  begin\n' +
        '    Count := 3;\n    WriteLn(ClassName, \' \', Count);\n    Free;\n  end;\nend.\n';
    await succeed('project_create', {
        kind: 'console', name: 'UsesThing', path: `${exampleFolder}/UsesThing`, platforms: 'Linux64', source,
    });
    await succeed('project_set_options', { project: 'UsesThing', option: 'searchPath', value: '..\\MyComponents' });
    assert.equal((await succeed('project_compile', { project: 'UsesThing' })).success, true);
    assert.equal(execFileSync(`${exampleFolder}/UsesThing/Linux64/Debug/UsesThing`, { encoding: 'utf8' }), 'TMyThing 3\n');

    assert.equal((await succeed('pkg_manage', { action: 'uninstall', package: 'MyComponents' })).success, true);
    assert.equal(await succeed('project_clean', { project: 'MyComponents' }), 'Clean successful: MyComponents.dproj');
    assert.ok(!existsSync(library));
});
