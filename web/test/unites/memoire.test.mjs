// Reading the rings from the program's memory, in Node, against a memory
// made here that answers the module's exports as the program does.
// Run alone from web/: node --test test/unites/*.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { parcourir, vue, lecteur } from '../../memoire.js';

// The program's memory: nodes by address, the head of each set (0 the
// current, 1 the second set read) and how many second sets were read. An
// address is an unsigned 32-bit number that the exports hand over as a
// signed one, as WebAssembly's i32 does.
class memoire {
  constructor() {
    this.noeuds = new Map();
    this.tetes = [0, 0];
    this.secondsLus = 0;
  }
  // Makes set quel the ring of valeurs in display order at adresses, as the
  // library keeps it: node i's prec is node i+1 and its suiv node i-1,
  // round the ring, the head last.
  ranger(quel, adresses, valeurs) {
    const n = adresses.length;
    adresses.forEach((adr, i) => {
      this.noeuds.set(adr, { prec: adresses[(i + 1) % n], suiv: adresses[(i + n - 1) % n], val: valeurs[i] });
    });
    this.tetes[quel] = n ? adresses[n - 1] : 0;
  }
  get module() {
    const signe = (adr) => adr | 0;
    // A walk that misses its head would go round for ever.
    let pas = 0;
    const noeud = (adr) => {
      assert.ok(++pas <= 10 * (this.noeuds.size + 1), 'the walk went round the ring more than it has nodes');
      return this.noeuds.get(adr >>> 0);
    };
    return {
      _uens_tete: (quel) => signe(this.tetes[quel]),
      _uens_prec: (adr) => signe(noeud(adr).prec),
      _uens_suiv: (adr) => signe(noeud(adr).suiv),
      _uens_val: (adr) => noeud(adr).val,
      _uens_seconds_lus: () => this.secondsLus,
    };
  }
}

const adressesDe = (n, premiere = 0x1000) => Array.from({ length: n }, (_, i) => premiere + 16 * i);

const parcours = [
  { nom: 'the empty set', adresses: [], valeurs: [] },
  { nom: 'one node, its own prec and suiv', adresses: [0x20], valeurs: [7] },
  { nom: 'three nodes, from the head\'s prec to the head', adresses: [0x30, 0x10, 0x20], valeurs: [1, 2, 3] },
  { nom: 'addresses past 2 GiB, which the exports give as negative numbers',
    adresses: [0x7ffffff0, 0xfffffff0, 0x80000010], valeurs: [65535, 0, 9] },
];

for (const { nom, adresses, valeurs } of parcours) {
  test(`walked in display order: ${nom}`, () => {
    const m = new memoire();
    m.ranger(0, adresses, valeurs);
    const suivs = adresses.map((_, i) => adresses[(i + adresses.length - 1) % adresses.length]);
    assert.deepEqual(parcourir(m.module, 0), { ordre: adresses, valeurs, suivs });
    assert.deepEqual(parcourir(m.module, 1), { ordre: [], valeurs: [], suivs: [] });
  });
}

test('each node drawn holds its own links, by display index, even where they break the ring', () => {
  const m = new memoire();
  m.ranger(0, [8, 16, 24], [1, 2, 3]);
  m.noeuds.get(16).suiv = 24;
  const v = vue(parcourir(m.module, 0), new Set([16]));
  assert.deepEqual(v.noeuds.map(({ i, adr, prec, suiv, iPrec, iSuiv, val, tete, nouveau }) =>
    ({ i, adr, prec, suiv, iPrec, iSuiv, val, tete, nouveau })), [
    { i: 0, adr: 8, prec: 16, suiv: 24, iPrec: 1, iSuiv: 2, val: 1, tete: false, nouveau: true },
    { i: 1, adr: 16, prec: 24, suiv: 24, iPrec: 2, iSuiv: 2, val: 2, tete: false, nouveau: false },
    { i: 2, adr: 24, prec: 8, suiv: 16, iPrec: 0, iSuiv: 1, val: 3, tete: true, nouveau: true },
  ]);
  assert.equal(v.taille, 3);
  assert.equal(v.compact, false);
});

// Past 200 nodes only the head's prec, the head's suiv and the head are drawn.
const tailles = [
  { n: 200, compact: false, dessines: [...Array(200).keys()] },
  { n: 201, compact: true, dessines: [0, 199, 200] },
  { n: 5000, compact: true, dessines: [0, 4998, 4999] },
];

for (const { n, compact, dessines } of tailles) {
  test(`${n} nodes: ${compact ? 'compact' : 'all drawn'}`, () => {
    const m = new memoire();
    const adresses = adressesDe(n);
    m.ranger(0, adresses, adresses.map((_, i) => i));
    const v = vue(parcourir(m.module, 0), new Set());
    assert.equal(v.taille, n);
    assert.equal(v.compact, compact);
    assert.deepEqual(v.noeuds.map((x) => x.i), dessines);
    assert.deepEqual(v.noeuds.map((x) => x.val), dessines);
  });
}

// Screens one after the other: each case the ring before and after a
// command, as addresses and values, and what the screen after must say.
const A = adressesDe(8);
const commandes = [
  { nom: 'a new head', avant: [[A[0], A[1]], [1, 2]], apres: [[A[0], A[1], A[2]], [1, 2, 9]],
    nouveaux: [2], retire: null, ancienneTete: [] },
  { nom: 'the head taken', avant: [[A[0], A[1], A[2]], [1, 2, 3]], apres: [[A[0], A[1]], [1, 2]], nouveaux: [],
    retire: { val: 3, etaitTete: true, teteAvant: 3, memeTete: false, entre: [2, 1] }, ancienneTete: [] },
  { nom: 'a node taken between two others', avant: [[A[0], A[1], A[2], A[3]], [1, 2, 3, 4]],
    apres: [[A[0], A[2], A[3]], [1, 3, 4]], nouveaux: [],
    retire: { val: 2, etaitTete: false, teteAvant: 4, memeTete: true, entre: [1, 3] }, ancienneTete: [] },
  { nom: 'a node taken and the head moved', avant: [[A[0], A[1], A[2]], [1, 2, 3]], apres: [[A[2], A[0]], [3, 1]],
    nouveaux: [], retire: { val: 2, etaitTete: false, teteAvant: 3, memeTete: false, entre: [1, 3] },
    ancienneTete: [0] },
  { nom: 'the only node taken', avant: [[A[0]], [7]], apres: [[], []], nouveaux: [],
    retire: { val: 7, etaitTete: true, teteAvant: 7, memeTete: false, entre: [] }, ancienneTete: [] },
  { nom: 'a new ring of the same size', avant: [[A[0], A[1]], [1, 2]], apres: [[A[4], A[5]], [1, 2]],
    nouveaux: [0, 1], retire: null, ancienneTete: [] },
  { nom: 'one node fewer, one of them new: no removal', avant: [[A[0], A[1], A[2]], [1, 2, 3]],
    apres: [[A[0], A[6]], [1, 5]], nouveaux: [1], retire: null, ancienneTete: [] },
  { nom: 'nothing changed', avant: [[A[0], A[1]], [1, 2]], apres: [[A[0], A[1]], [1, 2]], nouveaux: [],
    retire: null, ancienneTete: [] },
];

for (const { nom, avant, apres, nouveaux, retire, ancienneTete } of commandes) {
  test(`a screen after the one before: ${nom}`, () => {
    const m = new memoire();
    const l = new lecteur();
    m.ranger(0, ...avant);
    l.ecran(m.module);
    m.ranger(0, ...apres);
    const { courant, operande } = l.ecran(m.module);
    assert.deepEqual(courant.noeuds.filter((x) => x.nouveau).map((x) => x.i), nouveaux);
    assert.deepEqual(courant.retire, retire);
    assert.deepEqual(courant.noeuds.filter((x) => x.ancienneTete).map((x) => x.i), ancienneTete);
    assert.equal(operande, null);
    assert.equal('index' in courant, false);
  });
}

test('the second set is read only on the screen of the command that read it', () => {
  const m = new memoire();
  const l = new lecteur();
  m.ranger(0, [A[0]], [1]);
  assert.equal(l.ecran(m.module).operande, null);
  m.ranger(1, [A[5], A[6]], [4, 5]);
  ++m.secondsLus;
  const { operande } = l.ecran(m.module);
  assert.deepEqual(operande.noeuds.map((x) => [x.adr, x.val, x.nouveau]), [[A[5], 4, true], [A[6], 5, true]]);
  assert.equal('index' in operande, false);
  assert.equal(l.ecran(m.module).operande, null);
});

test('a new session starts with every node new and nothing taken', () => {
  const m = new memoire();
  const l = new lecteur();
  m.ranger(0, [A[0], A[1]], [1, 2]);
  ++m.secondsLus;
  l.ecran(m.module);
  l.vider();
  m.ranger(0, [A[0]], [1]);
  const { courant, operande } = l.ecran(m.module);
  assert.deepEqual(courant.noeuds.map((x) => x.nouveau), [true]);
  assert.equal(courant.retire, null);
  assert.notEqual(operande, null);
});

// A long ring's screen, once recorded, keeps its views alone, the same as
// those that a map of all its nodes gives, and lets the rings as read go.
// Each case: the rings before and after, as addresses, and a link broken.
const B = adressesDe(9001);
const longs = [
  { nom: 'a head added to 250 nodes', avant: B.slice(0, 250), apres: B.slice(0, 251) },
  { nom: 'a node taken from 250, the head moved', avant: B.slice(0, 250),
    apres: [B[249], ...B.slice(0, 100), ...B.slice(101, 249)] },
  { nom: 'the head taken from 201 nodes, 200 left', avant: B.slice(0, 201), apres: B.slice(0, 200) },
  { nom: 'the head\'s prec taken from 202 nodes', avant: B.slice(0, 202), apres: [...B.slice(0, 200), B[201]] },
  { nom: '9,000 nodes emptied', avant: B.slice(0, 9000), apres: [] },
  { nom: 'a new ring of 3,000 nodes after one of 5', avant: B.slice(0, 5), apres: B.slice(6000, 9000) },
  { nom: 'the head\'s suiv pointing elsewhere, past 200 nodes', avant: B.slice(0, 300), apres: B.slice(0, 300),
    casse: [299, B[5]] },
  { nom: 'the first node\'s suiv out of the ring', avant: B.slice(0, 300), apres: B.slice(0, 300), casse: [0, 0x200000] },
];

// The views as a map of every node gives them: the links' indices, the
// nodes new, and the node taken with its neighbours.
function parCarte(anneau, avant) {
  const n = anneau.ordre.length;
  const index = new Map(anneau.ordre.map((adr, i) => [adr, i]));
  const tenus = new Set(avant.ordre);
  const dessines = n > 200 ? [0, n - 2, n - 1] : [...Array(n).keys()];
  return dessines.map((i) => ({ i, iPrec: index.get(anneau.ordre[(i + 1) % n]), iSuiv: index.get(anneau.suivs[i]),
    nouveau: !tenus.has(anneau.ordre[i]), ancienneTete: i !== n - 1 && index.get(avant.ordre.at(-1)) === i
      && n === avant.ordre.length - 1 && avant.ordre.some((adr) => !index.has(adr)) }));
}

for (const { nom, avant, apres, casse } of longs) {
  test(`a long ring's screen keeps its views alone: ${nom}`, () => {
    const m = new memoire();
    const l = new lecteur();
    m.ranger(0, avant, avant.map((_, i) => i % 50));
    l.ecran(m.module);
    m.ranger(0, apres, apres.map((adr) => ((adr - 0x1000) / 16) % 50));
    if (casse) m.noeuds.get(apres[casse[0]]).suiv = casse[1];
    m.ranger(1, [0x100000], [4]);
    ++m.secondsLus;
    const e = l.ecran(m.module);
    const attendu = parCarte(e.anneau, e.avant);
    const retire = avant.filter((adr) => !apres.includes(adr));
    e.alleger();
    assert.equal(e.anneau, null);
    assert.equal(e.avant, null);
    assert.deepEqual(e.courant.noeuds.map(({ i, iPrec, iSuiv, nouveau, ancienneTete }) =>
      ({ i, iPrec, iSuiv, nouveau, ancienneTete })), attendu);
    const pris = retire.length === 1 && apres.length === avant.length - 1;
    assert.equal(e.courant.retire?.val, pris ? ((retire[0] - 0x1000) / 16) % 50 : undefined);
    assert.deepEqual(e.operande.noeuds.map((x) => [x.adr, x.val]), [[0x100000, 4]]);
  });
}

test('a short ring\'s screen keeps its rings as read, its views worked out only when asked for', () => {
  const m = new memoire();
  const l = new lecteur();
  m.ranger(0, B.slice(0, 200), Array(200).fill(1));
  const e = l.ecran(m.module);
  e.alleger();
  assert.equal(e.vues, null);
  assert.equal(e.anneau.ordre.length, 200);
  assert.equal(e.courant.noeuds.length, 200);
});
