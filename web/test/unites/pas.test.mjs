// The steps of a command, in Node: kept as they come, replayed over the ring
// before the command, drawn in fixed places, said in words and grouped.
// Run alone from web/: node --test test/unites/pas.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CHAMPS, releve, grouper, deroule, suivi, bilan, anneau as anneauDe } from '../../pas.js';
import { lecteur } from '../../memoire.js';

const [A, B, C, N] = [0x1000, 0x1010, 0x1020, 0x2000];

// Steps as the program reports them, from [adresse, champ, avant, apres].
function mots(...pas) {
  const j = new releve();
  for (const [adresse, champ, avant = 0, apres = 0] of pas) j.ajouter(adresse, CHAMPS.indexOf(champ), avant, apres);
  return j.prendre();
}

// A ring's nodes as the library keeps them, in display order: node i's prec
// node i+1 and its suiv node i-1, round the ring, the head last.
function noeudsDe(adresses, valeurs) {
  const n = adresses.length;
  return adresses.map((adr, i) => ({ adr, prec: adresses[(i + 1) % n], suiv: adresses[(i + n - 1) % n],
    val: valeurs[i] }));
}

// The same as the steps take it: its fields only when drawn in full.
const anneau = (adresses, valeurs) => anneauDe(adresses, adresses.length <= 200 ? noeudsDe(adresses, valeurs) : null);

// The program's memory as the module's exports give it: rings of nodes, the
// head of the current set (the first ring's last node, or tete), of the
// second set read (autre) and how many second sets were read.
function memoire(...anneaux) {
  const noeuds = new Map(anneaux.flatMap(([adresses, valeurs]) => noeudsDe(adresses, valeurs).map((m) => [m.adr, m])));
  const m = { secondsLus: 0, autre: 0, tete: anneaux[0][0].at(-1) ?? 0 };
  return Object.assign(m, {
    _uens_tete: (quel) => (quel === 1 ? m.autre : m.tete),
    _uens_prec: (a) => noeuds.get(a >>> 0).prec,
    _uens_suiv: (a) => noeuds.get(a >>> 0).suiv,
    _uens_val: (a) => noeuds.get(a >>> 0).val,
    _uens_seconds_lus: () => m.secondsLus,
  });
}

// b 9 into [ 1 2 ], in the order the library makes and links its node.
const insertion = () => mots([N, 'cree'], [N, 'prec', 0, N], [N, 'val', 0, 9], [N, 'suiv', 0, N], [N, 'suiv', N, B],
  [N, 'prec', N, A], [A, 'suiv', B, N], [B, 'prec', A, N], [0, 'e', B, N]);
const avantInsertion = () => anneau([A, B], [1, 2]);
const apresInsertion = () => anneau([A, B, N], [1, 2, 9]);

test('the record keeps every step in order past its first room, and starts again once taken', () => {
  const j = new releve();
  for (let k = 0; k < 1000; ++k) j.ajouter(k, k % 6, 2 * k, 0xffffffff - k);
  const pris = j.prendre();
  assert.equal(pris.length, 4000);
  assert.deepEqual([...pris.slice(3996)], [999, 999 % 6, 1998, 0xffffffff - 999]);
  assert.equal(j.prendre().length, 0);
});

test('the replay of b gives memory as it is after, step by step', () => {
  const d = new deroule(insertion(), { avant: avantInsertion(), apres: apresInsertion() });
  assert.equal(d.total, 9);
  assert.deepEqual(d.pas()[1], { adresse: N, champ: 'prec', avant: 0, apres: N, pile: [], variables: {} });
  const fin = d.rejouer(d.total);
  for (const m of apresInsertion().noeuds) {
    assert.deepEqual(fin.noeuds.get(m.adr), { prec: m.prec, val: m.val, suiv: m.suiv }, `node ${m.val}`);
  }
  assert.equal(fin.tete, N);
  assert.equal(d.rejouer(0).tete, B);
  assert.equal(d.rejouer(0).noeuds.has(N), false);
});

// Each node drawn as its value and the places its prec and suiv point at
// (- for a field not yet written).
const vues = [
  { nom: 'before the command: the ring as it was', k: 0, noeuds: ['1 p1 s1', '2 p0 s0'], ecrit: null },
  { nom: 'the node made stands where it will, its fields empty', k: 1, noeuds: ['1 p1 s1', '2 p0 s0', '? p- s-'],
    ecrit: null, cree: 2 },
  { nom: 'its prec to itself', k: 2, noeuds: ['1 p1 s1', '2 p0 s0', '? p2 s-'], ecrit: [2, 'prec'] },
  { nom: 'its value', k: 3, noeuds: ['1 p1 s1', '2 p0 s0', '9 p2 s-'], ecrit: null },
  { nom: 'its neighbour\'s suiv', k: 7, noeuds: ['1 p1 s2', '2 p0 s0', '9 p0 s1'], ecrit: [0, 'suiv'] },
];

for (const c of vues) {
  test(`a step's drawing: ${c.nom}`, () => {
    const d = new deroule(insertion(), { avant: avantInsertion(), apres: apresInsertion() });
    const v = d.vue(c.k);
    assert.deepEqual(v.noeuds.map((m) => `${m.val} p${m.iPrec ?? '-'} s${m.iSuiv ?? '-'}`), c.noeuds);
    assert.equal(v.taille, 3);
    const ecrit = v.noeuds.filter((m) => m.ecrit).map((m) => [m.i, m.ecrit]);
    assert.deepEqual(ecrit, c.ecrit ? [c.ecrit] : []);
    assert.deepEqual(v.noeuds.filter((m) => m.cree).map((m) => m.i), c.cree === undefined ? [] : [c.cree]);
    assert.deepEqual(v.noeuds.filter((m) => m.tete).map((m) => m.val), [2]);
  });
}

test('each step said in words, with the addresses on demand', () => {
  const d = new deroule(insertion(), { avant: avantInsertion(), apres: apresInsertion() });
  const phrases = [
    [1, false, 'Pas 1 sur 9 : maillon 9 est créé, ses champs encore vides'],
    [2, false, 'Pas 2 sur 9 : maillon 9, prec ← maillon 9 (était vide)'],
    [3, false, 'Pas 3 sur 9 : maillon 9, val ← 9 (était vide)'],
    [5, false, 'Pas 5 sur 9 : maillon 9, suiv ← maillon 2 (était maillon 9)'],
    [8, false, 'Pas 8 sur 9 : maillon 2, prec ← maillon 9 (était maillon 1)'],
    [8, true, 'Pas 8 sur 9 : maillon 2 à 0x1010, prec ← maillon 9 à 0x2000 (était maillon 1 à 0x1000)'],
    [9, false, 'Pas 9 sur 9 : e ← maillon 9 (était maillon 2)'],
  ];
  for (const [k, adresses, attendue] of phrases) assert.equal(d.phrase(k, adresses), attendue);
});

test('c: the node released fades where it stood, and is no longer drawn after', () => {
  const avant = anneau([A, B, C], [1, 2, 3]);
  const apres = anneau([A, C], [1, 3]);
  const d = new deroule(mots([A, 'prec', B, C], [C, 'suiv', B, A], [B, 'prec', C, B], [B, 'suiv', A, B], [B, 'libere']),
    { avant, apres });
  assert.deepEqual(d.vue(5).fantomes, [{ i: 1, adr: B, val: 2, tete: false }]);
  assert.deepEqual(d.vue(5).noeuds.map((m) => m.i), [0, 2]);
  assert.deepEqual(d.vue(4).fantomes, []);
  assert.equal(d.phrase(5, false), 'Pas 5 sur 6 : maillon 2 est libéré');
  // Node 3 stands at the place after node 2's while the steps are shown, next to node 1 after them.
  assert.deepEqual(d.pas().at(-1), { adresse: 0, champ: 'disposition', avant: 0, apres: 0, pile: [], variables: {} });
  assert.equal(d.phrase(6, false), 'Pas 6 sur 6 : les maillons prennent leur place dans l\'ordre d\'affichage');
  assert.deepEqual(d.vue(5).noeuds.map((m) => m.i), [0, 2], 'the step before it still draws them where they stood');
  assert.equal(d.ecritures().total, 6, 'one disposition step with the writes alone');
  assert.equal(d.groupes.at(-1).texte, 'nouvelle disposition');
});

test('no disposition step where every node stands after the command where the steps draw it', () => {
  const d = new deroule(insertion(), { avant: avantInsertion(), apres: apresInsertion() });
  assert.equal(d.pas().some((p) => p.champ === 'disposition'), false);
  const court = new deroule(mots([A, 'lit', 2, 1]), { avant: anneau([A], [1]), apres: anneau([A], [1]) });
  assert.equal(court.total, 1);
});

test('c of the head: the handle holds the node released until it changes', () => {
  const avant = anneau([A, B], [1, 2]);
  const apres = anneau([A], [1]);
  const d = new deroule(mots([A, 'prec', B, A], [A, 'suiv', B, A], [B, 'prec', A, B], [B, 'suiv', A, B], [B, 'libere'],
    [0, 'e', B, A]), { avant, apres });
  assert.deepEqual(d.vue(5).fantomes, [{ i: 1, adr: B, val: 2, tete: true }]);
  assert.equal(d.vue(5).pendante, true);
  assert.equal(d.vue(4).pendante, false);
  assert.equal(d.vue(5).teteEcrite, false);
  assert.deepEqual(d.rejouer(6).noeuds.get(A), { prec: A, val: 1, suiv: A });
});

test('a node released that the drawing never showed does not fade: its address is made again after', () => {
  const avant = anneau([A], [1]);
  const apres = anneau([A, N], [1, 5]);
  const d = new deroule(mots([N, 'libere'], [N, 'cree'], [N, 'val', 0, 5]), { avant, apres });
  assert.deepEqual(d.vue(1).fantomes, []);
  assert.deepEqual(d.vue(1).noeuds.map((m) => m.adr), [A]);
  assert.deepEqual(d.vue(2).noeuds.map((m) => m.adr), [A, N]);
});

const groupements = [
  { nom: 'b: one insertion and the handle', pas: insertion(), avant: avantInsertion(), apres: apresInsertion(),
    groupes: ['0-8 insertion : 1 maillon créé, 7 écritures', '8-9 e change'] },
  { nom: 'an algebra: the second set read, the new ring built, the handle, the old ring released',
    pas: mots([N, 'cree'], [N, 'val', 0, 5], [C, 'cree'], [C, 'val', 0, 5], [0, 'e', A, C], [A, 'libere'],
      [B, 'libere']),
    avant: anneau([A], [1]), apres: anneau([C], [5]), operande: new Set([N]), ancienOperande: new Set([B]),
    groupes: ['0-2 lecture du second ensemble : 1 maillon', '2-4 construction du nouvel ensemble : 1 maillon',
      '4-5 e change', "5-6 libération de l'ancien ensemble : 1 maillon",
      "6-7 libération de l'ancien second ensemble : 1 maillon"] },
  { nom: 'no step', pas: mots(), avant: anneau([A], [1]), apres: anneau([A], [1]), groupes: [] },
];

for (const c of groupements) {
  test(`steps grouped by operation: ${c.nom}`, () => {
    const g = grouper(c.pas, { tailleApres: c.apres.ordre.length, tailleAvant: c.avant.ordre.length,
      operande: c.operande ?? new Set(),
      ancienOperande: c.ancienOperande ?? new Set() });
    assert.deepEqual(g.map((x) => `${x.debut}-${x.fin} ${x.texte}`), c.groupes);
  });
}

test('a ring too long to draw in full gets the count and the groups, not the steps', () => {
  const grand = Array.from({ length: 201 }, (_, i) => 0x10000 + 16 * i);
  const apres = anneau(grand, grand.map((_, i) => i));
  const pas = mots(...grand.flatMap((a) => [[a, 'cree'], [a, 'val', 0, 1]]), [0, 'e', 0, grand[200]]);
  const d = new deroule(pas, { avant: anneau([], []), apres });
  assert.equal(d.offert, false);
  assert.equal(d.total, 403);
  assert.equal(d.pas().length, 403);
  d.oublier();
  assert.deepEqual(d.pas(), []);
  assert.equal(bilan(d), '403 pas : construction du nouvel ensemble : 201 maillons.');
});

test('a session\'s screens: each command replayed from the ring of the screen before', () => {
  const [s, l] = [new suivi(), new lecteur()];
  const m = memoire([[A, B], [1, 2]]);
  s.ecran(mots(), l.ecran(m));
  const m2 = memoire([[A, B, N], [1, 2, 9]]);
  const d = s.ecran(insertion(), l.ecran(m2));
  assert.equal(d.offert, true);
  assert.deepEqual(d.places, [A, B, N]);
  assert.equal(d.rejouer(0).noeuds.get(A).prec, B);
  assert.deepEqual(d.rejouer(d.total).noeuds.get(A), { prec: B, val: 1, suiv: N });
  s.vider();
  assert.deepEqual(s.ecran(mots(), l.ecran(m)).places, [A, B]);
});

test('a second set read: its nodes, and those of the one before when released', () => {
  const [s, l] = [new suivi(), new lecteur()];
  const m = memoire([[A], [1]], [[B], [7]]);
  m.autre = B;
  m.secondsLus = 1;
  s.ecran(mots([B, 'cree'], [B, 'val', 0, 7]), l.ecran(m));
  const m2 = memoire([[A], [1]], [[C], [8]]);
  m2.autre = C;
  m2.secondsLus = 2;
  const d = s.ecran(mots([C, 'cree'], [C, 'val', 0, 8], [B, 'libere']), l.ecran(m2));
  assert.deepEqual(d.groupes.map((g) => g.texte),
    ['lecture du second ensemble : 1 maillon', "libération de l'ancien second ensemble : 1 maillon"]);
});

test('a long ring\'s steps are kept until the next command\'s, a short one\'s for the history', () => {
  const [s, l] = [new suivi(), new lecteur()];
  const grand = Array.from({ length: 201 }, (_, i) => 0x10000 + 16 * i);
  const m = memoire([grand, grand.map((_, i) => i)], [[A, B], [1, 2]], [[N], [9]]);
  const d1 = s.ecran(mots([grand[0], 'val', 0, 0]), l.ecran(m));
  assert.equal(d1.pas().length, 1);
  const d2 = s.ecran(mots([grand[0], 'val', 0, 1]), l.ecran(m));
  assert.deepEqual(d1.pas(), []);
  assert.equal(bilan(d1), '1 pas : liens réécrits : 1 écriture.', 'the groups outlive the steps');
  m.tete = B;
  const d3 = s.ecran(mots([A, 'val', 0, 1]), l.ecran(m));
  assert.deepEqual(d2.pas(), []);
  assert.equal(d3.offert, false, 'the ring before it was too long to draw');
  const d4 = s.ecran(insertion(), l.ecran(m));
  assert.deepEqual(d3.pas(), []);
  s.ecran(mots(), l.ecran(m));
  assert.equal(d4.offert, true);
  assert.equal(d4.pas().length, 9);
});

test('steps on an address released then made again belong to the node made', () => {
  const g = grouper(mots([B, 'libere'], [B, 'cree'], [B, 'val', 0, 4]), { tailleApres: 2, tailleAvant: 1,
    operande: new Set(), ancienOperande: new Set([B]) });
  assert.deepEqual(g.map((x) => `${x.debut}-${x.fin} ${x.texte}`),
    ["0-1 libération de l'ancien second ensemble : 1 maillon", '1-3 insertion : 1 maillon créé, 1 écriture']);
});

// a 9 into [ 9 ]: a new ring of a node 9 made beside the old one, the handle
// moved to it, the old one released; N also held a node of the second set
// read before, released first, whose address the new node takes.
test('a node is named by the value it holds then, a new one told from an old one of the same value', () => {
  const avant = anneau([A], [9]);
  const apres = anneau([N], [9]);
  const d = new deroule(mots([N, 'libere'], [N, 'cree'], [N, 'prec', 0, N], [N, 'val', 0, 9], [N, 'suiv', 0, N],
    [0, 'e', A, N], [A, 'libere']), { avant, apres, ancienOperande: new Map([[N, 4]]) });
  assert.equal(d.phrase(1, false), "Pas 1 sur 8 : maillon 4 de l'ancien second ensemble est libéré");
  assert.equal(d.phrase(2, false), 'Pas 2 sur 8 : nouveau maillon 9 est créé, ses champs encore vides');
  assert.equal(d.phrase(6, false), 'Pas 6 sur 8 : e ← nouveau maillon 9 (était ancien maillon 9)');
  assert.equal(d.phrase(7, false), 'Pas 7 sur 8 : ancien maillon 9 est libéré');
  assert.equal(d.pas()[7].champ, 'disposition', 'the new ring, drawn apart, moves to its place');
});

test('a node of the second set that the command reads says so, and two old nodes of one value are not told apart', () => {
  const avant = anneau([A, B], [7, 7]);
  const d = new deroule(mots([C, 'cree'], [C, 'val', 0, 7], [A, 'val', 7, 7]),
    { avant, apres: avant, operande: new Map([[C, 7]]) });
  assert.equal(d.phrase(1, false), 'Pas 1 sur 3 : maillon 7 du second ensemble est créé, ses champs encore vides');
  assert.equal(d.phrase(3, false), 'Pas 3 sur 3 : maillon 7, val ← 7 (était 7)');
});

test('the session\'s first screen, which no command made, has no steps to offer', () => {
  const [s, l] = [new suivi(), new lecteur()];
  const m = memoire([[A], [1]]);
  assert.equal(s.ecran(mots(), l.ecran(m)).premier, true);
  assert.equal(s.ecran(mots(), l.ecran(m)).premier, false);
  s.vider();
  assert.equal(s.ecran(mots(), l.ecran(m)).premier, true);
});

// A node that the command makes and releases, as g does for a set that
// repeats a value: never drawn, it says so, and so does its group.
test('a node made and released by the command is said to be temporary, and so is its group', () => {
  const avant = anneau([A], [2]);
  const d = new deroule(mots([N, 'cree'], [N, 'val', 0, 2], [N, 'prec', 0, N], [N, 'libere']),
    { avant, apres: avant });
  assert.equal(d.phrase(1, false), 'Pas 1 sur 4 : maillon temporaire 2 est créé, ses champs encore vides');
  assert.equal(d.phrase(3, false), 'Pas 3 sur 4 : maillon temporaire 2, prec ← maillon temporaire 2 (était vide)');
  assert.equal(d.phrase(4, false), 'Pas 4 sur 4 : maillon temporaire 2 est libéré');
  assert.deepEqual(d.groupes.map((g) => g.texte),
    ['maillons temporaires : 1 maillon créé, 2 écritures, 1 maillon libéré']);
  const g = grouper(mots([N, 'cree'], [N, 'val', 0, 2], [A, 'val', 2, 2], [N, 'libere']),
    { tailleApres: 1, tailleAvant: 1, operande: new Set(), ancienOperande: new Set() });
  assert.deepEqual(g.map((x) => x.texte), ['maillons temporaires : 1 maillon créé, 1 écriture',
    'liens réécrits : 1 écriture', 'maillons temporaires : 1 maillon libéré']);
});

// Steps with their frames, from [adresse, champ, avant, apres, pile], pile
// as the program gives it: each frame's number and line.
function avecPiles(cadres, ...pas) {
  const j = new releve();
  cadres.forEach(([fonction, fichier], k) => j.nommer(k, fonction, fichier));
  for (const [adresse, champ, avant, apres, pile = [], variables = []] of pas) {
    j.ajouter(adresse, CHAMPS.indexOf(champ), avant, apres, Uint32Array.from(pile), Uint32Array.from(variables));
  }
  return j;
}

const CADRES = [['supp', 'ens_dch/src/ens.cpp'], ['chercher', 'ens_dch/src/anneau.h'],
  ['delier', 'ens_dch/src/anneau.h'], ['poser', 'ens_dch/src/anneau.h']];

// c 2 of [ 1 2 ]: the walk's read of the head's value, then of its suiv,
// the value found, and the first write of delier.
const retraitLu = () => avecPiles(CADRES, [B, 'lit', 2, 2, [0, 44, 1, 90]], [B, 'lit', 1, A, [0, 44, 1, 91]],
  [A, 'lit', 2, 1, [0, 44, 1, 90]], [B, 'prec', A, B, [0, 48, 2, 52, 3, 17]]).prendre();

test('each step keeps its frames, outermost first, their names told once by number', () => {
  const d = new deroule(retraitLu(), { avant: anneau([A, B], [1, 2]), apres: anneau([A, B], [1, 2]) });
  const pas = d.pas();
  assert.deepEqual(pas[1], { adresse: B, champ: 'lit', avant: 1, apres: A, lu: 'suiv', valeur: A,
    pile: [{ fonction: 'supp', fichier: 'ens_dch/src/ens.cpp', ligne: 44 },
      { fonction: 'chercher', fichier: 'ens_dch/src/anneau.h', ligne: 91 }], variables: {} });
  assert.deepEqual(pas[3].pile.map((f) => `${f.fonction}:${f.ligne}`), ['supp:48', 'delier:52', 'poser:17']);
  assert.equal(pas[3].lu, undefined);
  assert.equal(d.phrase(2, false), 'Pas 2 sur 4 : chercher lit maillon 2 : suiv = maillon 1');
  assert.equal(d.phrase(3, false), 'Pas 3 sur 4 : chercher lit maillon 1 : val = 1');
  assert.equal(d.lecture(3), true);
  assert.equal(d.lecture(4), false);
});

test('each step keeps the pointers it names, their names told once by number, drawn on the nodes drawn', () => {
  const j = avecPiles(CADRES, [B, 'lit', 2, 2, [0, 44, 1, 90], [0, A, 1, B]], [A, 'lit', 2, 1, [0, 44], [1, A]],
    [B, 'prec', A, B, [0, 48], [2, C]]);
  ['s', 'n', 'r'].forEach((nom, k) => j.nommerVariable(k, nom));
  const d = new deroule(j.prendre(), { avant: anneau([A, B], [1, 2]), apres: anneau([A, B], [1, 2]) });
  assert.deepEqual(d.pas().map((p) => p.variables), [{ s: A, n: B }, { n: A }, { r: C }]);
  assert.deepEqual(d.pas()[0].pile.map((f) => f.fonction), ['supp', 'chercher'], 'the frames before the pointers');
  assert.deepEqual(d.vue(0).variables, []);
  assert.deepEqual(d.vue(1).variables, [{ nom: 's', adr: A }, { nom: 'n', adr: B }]);
  assert.deepEqual(d.vue(3).variables, [], 'a pointer to a node not drawn');
  assert.deepEqual(d.ecritures().pas()[0].variables, { r: C }, 'the writes alone keep theirs');
});

test('a test in words, with the node its value comes from', () => {
  const j = avecPiles([['unio', 'ens_dch/src/algebre.cpp']], [C, 'teste', 4, 1, [0, 426]], [0, 'teste', 6, 0, [0, 56]]);
  const operande = new Map([[C, 4]]);
  const d = new deroule(j.prendre(),
    { avant: anneau([A], [4]), apres: anneau([A], [4]), operande, ancienOperande: operande });
  assert.deepEqual(d.pas().map((p) => [p.valeur, p.resultat]), [[4, true], [6, false]]);
  assert.equal(d.phrase(1, false),
    'Pas 1 sur 2 : unio : 4 (de maillon 4 de l\'ancien second ensemble) est-il dans l\'ensemble ? oui');
  assert.equal(d.phrase(2, false), 'Pas 2 sur 2 : unio : 6 est-il dans l\'ensemble ? non');
});

test('the writes alone, with their frames, as the filter shows them', () => {
  const d = new deroule(retraitLu(), { avant: anneau([A, B], [1, 2]), apres: anneau([A, B], [1, 2]) });
  const e = d.ecritures();
  assert.equal(e.total, 1);
  assert.deepEqual(e.pas(), [d.pas()[3]]);
  assert.equal(e.ecritures(), e);
  const sans = new deroule(insertion(), { avant: avantInsertion(), apres: apresInsertion() });
  assert.equal(sans.ecritures(), sans, 'no read: the same steps');
});

test('the reads join the group of the writes around them, or make one of their own', () => {
  const pas = mots([A, 'lit', 1, B], [N, 'cree'], [N, 'val', 0, 9], [A, 'lit', 2, 1], [0, 'e', B, N], [N, 'lit', 2, 9],
    [N, 'teste', 9, 1]);
  const g = grouper(pas, { operande: new Map(), ancienOperande: new Map(), tailleAvant: 1, tailleApres: 2 });
  assert.deepEqual(g.map((x) => `${x.debut}-${x.fin} ${x.texte}`),
    ['0-4 insertion : 1 maillon créé, 1 écriture', '4-5 e change', '5-7 parcours : 1 lecture, 1 test']);
  const rien = grouper(mots([A, 'lit', 2, 1]), { operande: new Map(), ancienOperande: new Map(), tailleAvant: 1,
    tailleApres: 1 });
  assert.deepEqual(rien.map((x) => x.texte), ['parcours : 1 lecture']);
});

test('the reads and tests that the program only counted are said with the count', () => {
  const j = avecPiles([]);
  j.ajouter(A, CHAMPS.indexOf('lit'), 2, 1);
  j.omettre(12000);
  const d = new deroule(j.prendre(), { avant: anneau([A], [1]), apres: anneau([A], [1]) });
  assert.equal(bilan(d),
    '1 pas (et 12000 lectures ou tests de plus, comptés sans être gardés) : parcours : 1 lecture.');
  assert.equal(j.prendre().piles.omises, 0, 'counted again from the next command');
});
