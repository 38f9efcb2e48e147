// Checks SBOM files against the official CycloneDX 1.7 schema; the yardstick of the validation benchmark.
// Prints one line a file and ends with 2 when any is invalid.
import { readFileSync } from 'node:fs';
import Ajv from 'ajv';
import addFormats from 'ajv-formats';

const readJson = (file) => JSON.parse(readFileSync(file, 'utf8'));
const schemas = new URL('node_modules/@cyclonedx/cyclonedx-library/res/schema/', import.meta.url);
const schema = (name) => readJson(new URL(`${name}.SNAPSHOT.schema.json`, schemas));

const ajv = new Ajv({ strict: false, formats: { 'iri-reference': true, 'idn-email': true } });
addFormats(ajv);
// Ajv's own keyword compares every pair, which would make the yardstick absurdly slow.
ajv.removeKeyword('uniqueItems');
ajv.addKeyword({
  keyword: 'uniqueItems',
  type: 'array',
  validate: (unique, items) => !unique || new Set(items.map((item) => JSON.stringify(item))).size === items.length,
});
for (const name of ['spdx', 'jsf-0.82', 'cryptography-defs'])
  ajv.addSchema(schema(name), `http://cyclonedx.org/schema/${name}.SNAPSHOT.schema.json`);
const validate = ajv.compile(schema('bom-1.7'));

for (const file of process.argv.slice(2)) {
  const valid = validate(readJson(file));
  console.log(`${file}: ${valid ? 'valid' : ajv.errorsText(validate.errors)}`);
  if (!valid) process.exitCode = 2;
}
