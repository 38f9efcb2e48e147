// Runs a server program that prints its port as its first line and ends when its input closes.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';

export async function startServer(program) {
    const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    const exited = once(child, 'exit');
    const [port] = await Promise.race([
        once(createInterface({ input: child.stdout }), 'line'),
        exited.then(([code]) => Promise.reject(new Error(`${program} ended with ${code} before it listened`))),
    ]);
    return {
        url: `http://localhost:${port}/mcp`,
        async stop() {
            child.stdin.end();
            const [code, signal] = await exited;
            if (code !== 0) throw new Error(`${program} ended with ${code ?? signal}`);
        },
    };
}
