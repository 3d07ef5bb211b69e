// The way to the terminal in Node, without a browser: text goes on whole and
// in order at the pace that the terminal parses it, a writer waits from the
// high mark until the low one, and the terminal's errors stay out of the
// writer's way. Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { debit } from '../../debit.js';

const MARQUES = { haut: 10, bas: 4, morceau: 3 };

// A terminal that holds each write unparsed until the test parses it.
function terminal() {
  const t = {
    ecrits: [],
    tenus: [],
    write(texte, rappel) {
      t.ecrits.push(texte);
      t.tenus.push({ texte, rappel });
    },
    // Parses the n oldest writes that it holds.
    parser(n = Infinity) {
      for (let k = 0; k < n && t.tenus.length > 0; ++k) t.tenus.shift().rappel();
    },
    get tenu() {
      return t.tenus.reduce((somme, e) => somme + e.texte.length, 0);
    },
  };
  return t;
}

const tour = () => new Promise((r) => {
  setImmediate(r);
});

// Resolves to whether p has resolved by the next turn.
async function resolue(p) {
  let fait = false;
  p.then(() => {
    fait = true;
  });
  await tour();
  return fait;
}

// Each case: the writes, each followed by how many of the terminal's writes
// it parses then.
const ecritures = [
  { nom: 'short writes that the terminal keeps up with', ecrits: [['ab', 1], ['cd', 1], ['e', 1]] },
  { nom: 'writes past the high mark, parsed later', ecrits: [['abcdefgh', 0], ['ijklmnop', 0], ['qrstuvwxyz', 0]] },
  { nom: 'a write of many pieces at once', ecrits: [['x'.repeat(100), 2], ['y', 0]] },
  { nom: 'empty writes among others', ecrits: [['', 0], ['abc', 0], ['', 1]] },
];

for (const { nom, ecrits } of ecritures) {
  test(`${nom}: everything reaches the terminal in order, in pieces, and never more than the marks allow`, () => {
    const t = terminal();
    const d = new debit(t, assert.fail, MARQUES);
    for (const [texte, parses] of ecrits) {
      d.write(texte);
      assert.ok(t.tenu < MARQUES.haut + MARQUES.morceau, `${t.tenu} held unparsed`);
      t.parser(parses);
    }
    while (t.tenus.length > 0) t.parser(1);
    assert.equal(t.ecrits.join(''), ecrits.map(([texte]) => texte).join(''));
    assert.ok(t.ecrits.every((e) => e.length > 0 && e.length <= MARQUES.morceau));
    assert.equal(d.enRetard, false);
  });
}

test('past the high mark the writer is told so, and its wait ends back under the low mark, not before', async () => {
  const t = terminal();
  const d = new debit(t, assert.fail, MARQUES);
  d.write('abcdefghij');
  assert.equal(d.enRetard, false);
  assert.equal(await resolue(d.rattraper()), true);
  d.write('k');
  assert.equal(d.enRetard, true);
  const attente = d.rattraper();
  t.parser(2);  // 5 left
  assert.equal(await resolue(attente), false);
  t.parser(1);  // 2 left
  assert.equal(await resolue(attente), true);
  assert.equal(d.enRetard, false);
});

test('an error that the terminal throws goes to the session, and the way stops, its writers let go', async () => {
  const t = terminal();
  const erreurs = [];
  const d = new debit(t, (e) => erreurs.push(e.message), MARQUES);
  d.write('x'.repeat(20));
  const attente = d.rattraper();
  t.write = () => {
    throw new Error('write data discarded');
  };
  t.parser(1);
  assert.deepEqual(erreurs, ['write data discarded']);
  assert.equal(await resolue(attente), true);
  assert.doesNotThrow(() => d.write('y'));
  assert.equal(d.enRetard, false);
  assert.deepEqual(erreurs, ['write data discarded']);
});

test('stopping drops what waits for the terminal and lets its writers go', async () => {
  const t = terminal();
  const d = new debit(t, assert.fail, MARQUES);
  d.write('x'.repeat(30));
  const attente = d.rattraper();
  d.arreter();
  assert.equal(await resolue(attente), true);
  d.write('y');
  while (t.tenus.length > 0) t.parser(1);
  assert.equal(t.ecrits.join(''), 'x'.repeat(12));
});

test('the wait for the terminal to have parsed everything ends with the last piece, or at a stop', async () => {
  const t = terminal();
  const d = new debit(t, assert.fail, MARQUES);
  assert.equal(await resolue(d.ecoule()), true);
  d.write('x'.repeat(20));
  const ecoulee = d.ecoule();
  t.parser(t.tenus.length);  // the first pieces parsed, the rest handed on
  assert.ok(t.tenus.length > 0);
  assert.equal(await resolue(ecoulee), false);
  while (t.tenus.length > 1) t.parser(1);
  assert.equal(await resolue(ecoulee), false);
  t.parser(1);
  assert.equal(await resolue(ecoulee), true);
  d.write('y'.repeat(20));
  const arretee = d.ecoule();
  d.arreter();
  assert.equal(await resolue(arretee), true);
});
