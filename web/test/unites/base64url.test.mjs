// The address's encoding in Node, without a browser: base64url without
// padding (RFC 4648, section 5), both ways, and the input refused.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { base64url, depuisBase64url } from '../../base64url.js';

const octets = (n, pas = 37) => Uint8Array.from({ length: n }, (_, i) => (i * pas + n) % 256);

// Known encodings: the RFC's own, and the two characters that base64url
// puts in place of + and /.
const connus = [
  ['', ''], ['f', 'Zg'], ['fo', 'Zm8'], ['foo', 'Zm9v'], ['foob', 'Zm9vYg'], ['fooba', 'Zm9vYmE'],
  ['foobar', 'Zm9vYmFy'], ['\xfb\xff', '-_8'], ['\xff\xff\xff', '____'], ['\xf8', '-A'],
];

for (const [clair, code] of connus) {
  test(`${JSON.stringify(clair)} is ${JSON.stringify(code)}`, () => {
    const o = new Uint8Array(Buffer.from(clair, 'latin1'));
    assert.equal(base64url(o), code);
    assert.deepEqual(depuisBase64url(code), o);
  });
}

// Each case: a name and the byte strings that must come back as they went,
// encoded as Node encodes base64url.
const allersRetours = [
  { nom: 'every byte value', entrees: [Uint8Array.from({ length: 256 }, (_, i) => i)] },
  { nom: 'every byte value, each alone', entrees: Array.from({ length: 256 }, (_, i) => Uint8Array.of(i)) },
  { nom: 'every length from 0 to 100', entrees: Array.from({ length: 101 }, (_, n) => octets(n)) },
  { nom: 'a session of a megabyte', entrees: [octets(1 << 20, 7)] },
];

for (const { nom, entrees } of allersRetours) {
  test(`round trip: ${nom}`, () => {
    for (const o of entrees) {
      const code = base64url(o);
      assert.equal(code, Buffer.from(o).toString('base64url'), `${o.length} bytes`);
      assert.deepEqual(depuisBase64url(code), o, `${o.length} bytes`);
    }
  });
}

// Input that is not base64url without padding: refused as a whole.
const refuses = [
  { nom: 'padding', entrees: ['Zg==', 'Zm8=', 'YQo=', '===='] },
  { nom: 'the standard alphabet\'s + and /', entrees: ['a+b/', '+w', '/w', 'Zm9v+A'] },
  { nom: 'characters outside the alphabet', entrees: ['Zm 9v', 'Zm9v.', 'Zm9v\n', '%41%41', 'Zm9vé', 'Zm9v~'] },
  { nom: 'a length that no byte string has', entrees: ['a', 'abcde', 'Zm9vY', 'Zm9vYmFyZ'] },
];

for (const { nom, entrees } of refuses) {
  test(`refused: ${nom}`, () => {
    for (const t of entrees) assert.equal(depuisBase64url(t), null, JSON.stringify(t));
  });
}
