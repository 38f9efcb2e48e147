// Prints the median milliseconds that Node takes to parse and write the file.
import { readFileSync } from "node:fs";

const text = readFileSync(process.argv[2], "utf8");
const times = Array.from({ length: 9 }, () => {
  const start = performance.now();
  JSON.stringify(JSON.parse(text));
  return performance.now() - start;
});
console.log(times.sort((a, b) => a - b)[4]);
