// The code panel's choice of lines and its cut of the highlighter's HTML, in
// Node, on the tree's own sources.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { decouper, etendue } from '../../extrait.js';

const lignes = (fichier) => readFileSync(new URL(`../../../${fichier}`, import.meta.url), 'utf8').split('\n');
// The 1-based line of the first line of lignes from the one numbered apres
// on that holds texte.
const ligneDe = (l, texte, apres = 1) => l.findIndex((t, i) => i + 1 >= apres && t.includes(texte)) + 1;

const cas = [
  { nom: 'a primitive in a namespace, with the comment above it', fichier: 'ens_dch/src/anneau.h',
    dans: 'n->*m = v;', debut: '// Effects: n\'s link m points at v', fin: '}', defini: 'inline void poser(' },
  { nom: 'a member function defined at the margin', fichier: 'dialogue/dialogue.cpp',
    dans: '++seconds_lus_;', debut: 'void dialogue::lire_second(', fin: '}', defini: 'void dialogue::lire_second(' },
  { nom: 'a line deep in a switch', fichier: 'dialogue/dialogue.cpp',
    dans: 'e_.remplacer(ensnouv())', debut: 'void dialogue::commande(', fin: '}', defini: 'void dialogue::commande(' },
];

for (const c of cas) {
  test(c.nom, () => {
    const l = lignes(c.fichier);
    const ligne = ligneDe(l, c.dans);
    assert.ok(ligne > 0, `${c.dans} is in ${c.fichier}`);
    const [debut, fin] = etendue(l, ligne);
    assert.ok(debut <= ligne && ligne <= fin);
    assert.ok(l[debut - 1].startsWith(c.debut), l[debut - 1]);
    assert.equal(l[fin - 1], c.fin);
    const corps = l.slice(debut - 1, fin);
    assert.equal(corps.filter((t) => t.startsWith(c.defini)).length, 1, 'one definition shown');
    // The definition ends at the first closing brace at the margin after it.
    assert.equal(corps.slice(0, -1).some((t) => t.startsWith('}')), false);
  });
}

test('a line outside every definition is shown alone', () => {
  const l = lignes('ens_dch/src/anneau.h');
  const ligne = ligneDe(l, 'namespace anneau {');
  assert.deepEqual(etendue(l, ligne), [ligne, ligne]);
});

test('each line of the cut HTML opens and closes its own spans', () => {
  const html = 'a <span class="c">/* one\ntwo <span class="k">int</span>\nthree */</span> b\nc';
  const cut = decouper(html);
  assert.deepEqual(cut, [
    'a <span class="c">/* one</span>',
    '<span class="c">two <span class="k">int</span></span>',
    '<span class="c">three */</span> b',
    'c',
  ]);
});
