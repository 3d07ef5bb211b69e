// The output's keeper in Node, without a browser: every byte counted, the
// last ones kept up to the bound, whatever the sizes of the writes.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { journal } from '../../journal.js';

const octetsDe = (t) => new Uint8Array(Buffer.from(t, 'latin1'));
const suite = (n, depuis = 0) => Array.from({ length: n }, (_, i) => String.fromCharCode(97 + ((depuis + i) % 26))).join('');

// Each case: the writes, in a keeper of 10 bytes in blocks of 4.
const ecritures = [
  { nom: 'nothing written, nothing kept', ecrits: [] },
  { nom: 'empty writes count nothing', ecrits: ['', 'ab', ''] },
  { nom: 'under the bound, everything is kept', ecrits: ['abc', 'defgh'] },
  { nom: 'at the bound exactly, everything is kept', ecrits: ['abcd', 'efgh', 'ij'] },
  { nom: 'past the bound, the last ten bytes are kept', ecrits: ['abcdefg', 'hijklm'] },
  { nom: 'one byte at a time', ecrits: suite(37).split('') },
  { nom: 'a write larger than the bound', ecrits: ['ab', suite(25, 2), 'xyz'] },
  { nom: 'writes that end on the blocks\' bounds', ecrits: ['abcd', 'efgh', 'ijkl', 'mnop', 'qrst'] },
  { nom: 'every byte value', ecrits: [String.fromCharCode(...Array(256).keys())] },
];

for (const { nom, ecrits } of ecritures) {
  test(nom, () => {
    const j = new journal({ max: 10, bloc: 4 });
    for (const e of ecrits) j.ajouter(octetsDe(e));
    const tout = ecrits.join('');
    assert.equal(j.octets, tout.length);
    assert.equal(j.texte(), tout.length > 10 ? tout.slice(-10) : tout);
    assert.equal(Buffer.from(j.copie()).toString('latin1'), j.texte());
    assert.equal(j.gardes, Math.min(tout.length, 10));
  });
}

test('the bytes are copied: the written block may change afterwards', () => {
  const j = new journal({ max: 10, bloc: 4 });
  const memoire = octetsDe('abcdef');
  j.ajouter(memoire.subarray(1, 5));
  memoire.fill(0x7a);
  assert.equal(j.texte(), 'bcde');
});

test('the default bound is the last 64 MiB, in blocks that stay fewer than its count of MiB plus one', () => {
  const j = new journal();
  const mio = new Uint8Array(1024 * 1024);
  for (let k = 0; k < 70; ++k) j.ajouter(mio.fill(k));
  j.ajouter(octetsDe('fin'));
  assert.equal(j.octets, 70 * mio.length + 3);
  assert.ok(j.blocs.length <= 65);
  const t = j.texte();
  assert.equal(t.length, 64 * mio.length);
  // The oldest 6 MiB and 3 bytes are gone.
  assert.equal(t.charCodeAt(0), 6);
  assert.equal(t.charCodeAt(mio.length - 4), 6);
  assert.equal(t.charCodeAt(mio.length - 3), 7);
  assert.ok(t.endsWith(`${String.fromCharCode(69)}fin`));
});
