// The sentence of both algorithms' step counts in Node, without a browser:
// the one that ran first, with the steps the page received; the other's
// command the same steps but for its operation's.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { comparaisonPas } from '../../algorithme.js';

const cas = [
  { nom: 'the library ran, the course counted', executee: 0, recus: 60, operation: [30, 45],
    texte: 'bibliothèque : 60 pas ; définition : 75 pas', valeur: 'bibliotheque' },
  { nom: 'the course ran, the library counted', executee: 1, recus: 861, operation: [31, 516],
    texte: 'définition : 861 pas ; bibliothèque : 376 pas', valeur: 'definition' },
  { nom: 'an operation of no step, beside one of some', executee: 1, recus: 5, operation: [4, 0],
    texte: 'définition : 5 pas ; bibliothèque : 9 pas', valeur: 'definition' },
  { nom: 'memory short for the one counted', executee: 1, recus: 40, operation: [-1, 12],
    texte: 'définition : 40 pas ; bibliothèque : non compté, faute de mémoire', valeur: 'definition' },
];

for (const c of cas) {
  test(c.nom, () => {
    assert.deepEqual(comparaisonPas(c.executee, c.recus, c.operation), { texte: c.texte, executee: c.valeur });
  });
}

test('a command with no operation has no sentence', () => {
  assert.equal(comparaisonPas(-1, 17, [-1, -1]), null);
});
