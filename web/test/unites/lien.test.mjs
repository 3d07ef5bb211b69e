// The link to a step in Node, without a browser: what it carries comes back
// as it went, a link without the screen and step is today's address, odd
// parameters are ignored, and a link past the bound is not made.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lien, lireLien, LONGUEUR_MAX } from '../../lien.js';

const BASE = 'http://exemple.test/index.html';
const octets = (t) => new Uint8Array(Buffer.from(t, 'latin1'));

const allersRetours = [
  { nom: 'a screen and a step', entree: 'a\n1 2 -1\nb\n9\n', ou: { ecran: 3, pas: 5, lectures: true },
    suite: '&ecran=3&pas=5' },
  { nom: 'the reads hidden', entree: 'c\n1\n', ou: { ecran: 2, pas: 0, lectures: false },
    suite: '&ecran=2&pas=0&lectures=non' },
  { nom: 'no screen: the last one\'s end', entree: 'k\n', ou: { lectures: true }, suite: '' },
  { nom: 'no input at all', entree: '', ou: { ecran: 1, pas: 0, lectures: true }, suite: '&ecran=1&pas=0' },
];

for (const c of allersRetours) {
  test(`round trip: ${c.nom}`, () => {
    const l = lien(BASE, octets(c.entree), c.ou);
    assert.equal(l, `${BASE}#entree=${Buffer.from(c.entree, 'latin1').toString('base64url')}${c.suite}`);
    const lu = lireLien(l.slice(BASE.length));
    assert.deepEqual(lu, { octets: octets(c.entree), ecran: c.ou.ecran ?? null, pas: c.ou.pas ?? null,
      lectures: c.ou.lectures });
  });
}

const lectures = [
  { nom: 'an address of before, input alone', fragment: '#entree=aw', attendu: { ecran: null, pas: null, lectures: true } },
  { nom: 'numbers that are not whole', fragment: '#entree=aw&ecran=-1&pas=2.5', attendu: { ecran: null, pas: null, lectures: true } },
  { nom: 'an unknown parameter', fragment: '#entree=aw&autre=1&pas=4', attendu: { ecran: null, pas: 4, lectures: true } },
];

for (const c of lectures) {
  test(`read: ${c.nom}`, () => {
    assert.deepEqual(lireLien(c.fragment), { octets: octets('k'), ...c.attendu });
  });
}

test('input that is not base64url is refused, whatever follows it', () => {
  assert.equal(lireLien('#entree=a+b&ecran=1&pas=0'), null);
});

test('a link past the bound is not made; one just under it is', () => {
  const fixe = BASE.length + '#entree='.length + '&ecran=1&pas=0'.length;
  const place = LONGUEUR_MAX - fixe;  // characters of base64url left
  const juste = Math.floor((place * 3) / 4);
  assert.equal(lien(BASE, new Uint8Array(juste), { ecran: 1, pas: 0 }).length <= LONGUEUR_MAX, true);
  assert.equal(lien(BASE, new Uint8Array(juste + 3), { ecran: 1, pas: 0 }), null);
  assert.equal(lien(BASE, new Uint8Array(20 * 1024 * 1024)), null);
});
