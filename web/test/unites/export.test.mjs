// The rows that an exported picture cuts a step's sentence into, in Node:
// put together they are the sentence itself, each fits the width but for a
// word longer than it, and none is cut inside a word.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { lignes } from '../../export.js';

const CAR = 7.3;  // a character's width, as export.js counts it
const phrases = [
  { nom: 'a short sentence, one row', phrase: 'Pas 0 sur 9 : l\'anneau avant la commande.', largeur: 600, rangs: 1 },
  { nom: 'a long one, three rows', largeur: 300, rangs: 3,
    phrase: 'Pas 12 sur 95 : maillon 5 du second ensemble, suiv ← maillon 5 du second ensemble (était vide).' },
  { nom: 'a word longer than the width, alone on its row', largeur: 150, rangs: 3,
    phrase: 'Pas 1 sur 2 : uens_algorithme_execute_longuement lit maillon 3.' },
  { nom: 'the empty sentence', phrase: '', largeur: 300, rangs: 1 },
  { nom: 'a last word that would stand alone takes the one before it along', largeur: 600, rangs: 2,
    phrase: 'Pas 4 sur 116 : maillon 2 du second ensemble, val ← 2 (était vide) ; e ← maillon 5.' },
  { nom: 'the same on four rows', largeur: 200, rangs: 4,
    phrase: 'Pas 4 sur 116 : maillon 2 du second ensemble, val ← 2 (était vide) ; e ← maillon 5.' },
];

for (const c of phrases) {
  test(c.nom, () => {
    const r = lignes(c.phrase, c.largeur);
    assert.equal(r.join(''), c.phrase);
    assert.equal(r.length, c.rangs, JSON.stringify(r));
    const max = Math.max(20, Math.floor(c.largeur / CAR));
    for (const rang of r) {
      const mots = rang.trimEnd().split(' ');
      assert.ok(rang.trimEnd().length <= max || mots.length === 1, `${JSON.stringify(rang)} is wider than ${max}`);
    }
    for (let i = 1; i < r.length; ++i) assert.ok(r[i - 1].endsWith(' '), `row ${i} cut inside a word`);
    const seul = r.length > 1 && !r.at(-1).trim().includes(' ') && r.at(-2).trim().includes(' ');
    assert.ok(!seul || c.phrase.split(' ').some((m) => m.length > max), `a last word alone: ${JSON.stringify(r)}`);
  });
}
