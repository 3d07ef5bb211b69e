// Bytes as ISO 8859-1 text in Node, without a browser: one character a
// byte, its code the byte's value, for blocks of any size.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { texte } from '../../octets.js';

const blocs = [
  { nom: 'no byte', octets: new Uint8Array() },
  { nom: 'every byte value', octets: Uint8Array.from(Array(256).keys()) },
  { nom: 'a block of a few mebibytes, past any one call\'s arguments',
    octets: Uint8Array.from({ length: 3 * 1024 * 1024 + 7 }, (_, i) => (i * 31) % 256) },
];

for (const { nom, octets } of blocs) {
  test(nom, () => {
    assert.equal(texte(octets), Buffer.from(octets).toString('latin1'));
  });
}
