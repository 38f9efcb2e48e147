// Accepts connections and never answers. Prints its port, creates the file named by its argument when a request
// arrives, and ends when its input closes.
import { writeFileSync } from 'node:fs';
import http from 'node:http';

const server = http.createServer(() => writeFileSync(process.argv[2], ''));
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
process.stdin.on('end', () => process.exit(0)).resume();
