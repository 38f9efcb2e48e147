// A web server for the tests of the HTTP client. Prints its port and ends when its input closes.
// With the paths of a key and a certificate as arguments, it speaks HTTPS.
import { readFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { text } from 'node:stream/consumers';

const routes = {
    // The request, as JSON.
    '/echo': async (request, response) =>
        response.end(JSON.stringify({ method: request.method, headers: request.headers, body: await text(request) })),
    '/missing': (_, response) => response.writeHead(404, 'Not Here', ['X-Twice', 'a', 'X-Twice', 'b']).end('gone'),
    '/redirect': (_, response, query) => response.writeHead(303, { Location: query.get('to'), 'X-Hop': '1' }).end(),
    // Announces a length and sends nothing.
    '/announce': (_, response, query) => response.writeHead(200, { 'Content-Length': query.get('length') }).flushHeaders(),
    // A body without length or end.
    '/endless': (_, response) => {
        const pour = () => response.write('x'.repeat(65536), (error) => error || setImmediate(pour));
        pour();
    },
};

function handle(request, response) {
    const { pathname, searchParams } = new URL(request.url, 'http://localhost');
    (routes[pathname] ?? routes['/missing'])(request, response, searchParams);
}

const [key, cert] = process.argv.slice(2).map((path) => readFileSync(path));
const server = key ? https.createServer({ key, cert }, handle) : http.createServer(handle);
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
process.stdin.on('end', () => process.exit(0)).resume();
