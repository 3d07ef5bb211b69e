// The algorithms that e, f, g and j run, chosen in the page: with the
// course's definition each gives the library's set and the same screen
// bytes, and makes the nodes its definition makes; after each, both
// algorithms' step counts are shown, the one that ran being the steps the
// page received, the other the same command's count with the other algorithm.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { banc, servir } from './serveur.mjs';
import { sortie, coller, fin } from './saisie.mjs';
import { ouvrir as ouvrirPage, taper, affiche } from './commandes.mjs';

const b = banc();

async function ouvrir(algorithme, site = b) {
  const page = await ouvrirPage(site);
  await page.selectOption('[data-algorithme]', algorithme);
  await page.click('#console');
  return page;
}

const comparaison = (page) => page.evaluate(() => {
  const p = document.querySelector('[data-comparaison-pas]');
  return { cache: p.hidden, texte: p.textContent, executee: p.dataset.executee };
});

// Returns: the count that the comparison's text gives for an algorithm.
function compte(texte, nom) {
  const m = texte.match(new RegExp(`${nom} : (\\d+) pas`));
  assert.ok(m, `no count for ${nom} in "${texte}"`);
  return Number(m[1]);
}

// The nodes the command made, in order, after those of the second set it
// read (which lirens makes first): each with the value written into it and
// whether the command released it.
function faits(pas, lus) {
  const noeuds = [];
  const vivants = new Map();
  for (const p of pas) {
    if (p.champ === 'cree') {
      const n = { val: null, libere: false };
      noeuds.push(n);
      vivants.set(p.adresse, n);
    } else if (p.champ === 'val' && vivants.get(p.adresse)?.val === null) {
      vivants.get(p.adresse).val = p.apres;
    } else if (p.champ === 'libere' && vivants.has(p.adresse)) {
      vivants.get(p.adresse).libere = true;
      vivants.delete(p.adresse);
    }
  }
  return noeuds.slice(lus);
}

const reference = Array.from({ length: 50 }, (_, k) => k + 1);
const valeurs = (noeuds) => noeuds.map((n) => n.val);
const temporaires = (noeuds) => noeuds.filter((n) => n.libere).length;

// What each operation's definition makes, from the current set a and the
// second set s, as displayed: each walk goes in forward order, from the
// head, the reverse of the display, and a ring made by insertions displays
// them in the order they were made.
const DEFINITIONS = {
  e(noeuds, a, s) {
    assert.deepEqual(valeurs(noeuds.slice(0, a.length)), [...a].reverse(), 'the copy of the current ring first');
    assert.deepEqual(valeurs(noeuds.slice(a.length)), [...s].reverse().filter((v) => !a.includes(v)),
      'then the values it lacks');
    assert.equal(temporaires(noeuds), 0);
  },
  f(noeuds, a, s) {
    assert.deepEqual(valeurs(noeuds), [...a].reverse().filter((v) => s.includes(v)), 'a node for each value held');
    assert.equal(temporaires(noeuds), 0);
  },
  g(noeuds, a, s) {
    assert.deepEqual(valeurs(noeuds), [...a].reverse(), 'the copy of the current ring');
    assert.equal(temporaires(noeuds), s.filter((v) => a.includes(v)).length, 'one node released for each value held');
  },
  j(noeuds, a) {
    assert.equal(noeuds.length, 100, 'the reference ring and its copy');
    assert.deepEqual(valeurs(noeuds.slice(0, 50)), reference, 'the reference ring first');
    assert.ok(noeuds.slice(0, 50).every((n) => n.libere), 'the reference ring released');
    assert.deepEqual(valeurs(noeuds.slice(50)), [...reference].reverse(), 'then its copy');
    const retires = new Set(a.filter((v) => v >= 1 && v <= 50));
    assert.equal(temporaires(noeuds), 50 + retires.size, 'one node of the copy released for each value held');
  },
};

const CAS = [
  { nom: 'e', avant: 'a\n1 2 3 -1', commande: 'e\n4 2 5 -1' },
  { nom: 'e of the empty set', avant: 'h', commande: 'e\n3 1 -1' },
  { nom: 'e of a set that repeats a value', avant: 'a\n1 2 3 -1\nb\n2', ecransAvant: 2, commande: 'e\n2 6 -1' },
  { nom: 'e with the empty set', avant: 'a\n1 2 -1', commande: 'e\n-1' },
  { nom: 'f', avant: 'a\n1 2 3 -1', commande: 'f\n3 1 -1' },
  { nom: 'f of a set that repeats a value', avant: 'a\n1 2 3 -1\nb\n2\nb\n2', ecransAvant: 3, commande: 'f\n2 3 -1' },
  { nom: 'g', avant: 'a\n1 2 3 -1', commande: 'g\n2 -1' },
  { nom: 'g of a set that repeats a value', avant: 'a\n1 2 3 -1\nb\n2', ecransAvant: 2, commande: 'g\n1 2 3 -1' },
  { nom: 'g of all', avant: 'a\n4 5 -1', commande: 'g\n5 4 -1' },
  { nom: 'j', avant: 'a\n1 2 3 -1', commande: 'j' },
  { nom: 'j of the empty set', avant: 'h', commande: 'j' },
  { nom: 'j of a set that repeats a value, with values out of the reference', avant: 'a\n4 9 -1\nb\n4\nb\n70\nb\n0',
    ecransAvant: 4, commande: 'j' },
];

// Returns: what the command gave in page: its screen's bytes, its steps, the
// comparison shown, and the sets it ran on.
async function executer(page, c) {
  await taper(page, c.avant, c.ecransAvant ?? 1);
  const apresAvant = await comparaison(page);
  const a = (await affiche(page)).map(Number);
  const debut = (await sortie(page)).length;
  await taper(page, c.commande);
  const ecran = (await sortie(page)).slice(debut);
  const echo = ecran.match(/ avec :\n\[ ([^\]]*)\]/);  // the second set, as the command echoes it
  const s = echo ? echo[1].trim().split(/\s+/).filter(Boolean).map(Number) : [];
  // The program's steps: the page's own, the boxes moving to their places after them, is not counted.
  const pas = (await page.evaluate(() => window.uens.pas())).filter((p) => p.champ !== 'disposition');
  return { apresAvant, a, s, ecran, pas, comparaison: await comparaison(page) };
}

test('with each algorithm, the same screens, and both counts after each operation', async (t) => {
  const bibliotheque = await ouvrir('bibliotheque');
  const definition = await ouvrir('definition');
  for (const c of CAS) {
    await t.test(c.nom, async () => {
      const B = await executer(bibliotheque, c);
      const D = await executer(definition, c);
      assert.equal(D.ecran, B.ecran, 'the same bytes on screen');
      for (const [r, nom] of [[B, 'bibliotheque'], [D, 'definition']]) {
        assert.equal(r.apresAvant.cache, true, `${nom}: a comparison after a command with no operation`);
        assert.equal(r.comparaison.cache, false);
        assert.equal(r.comparaison.executee, nom);
      }
      // Each count is the same command's with that algorithm, run or counted.
      assert.equal(compte(B.comparaison.texte, 'bibliothèque'), B.pas.length);
      assert.equal(compte(D.comparaison.texte, 'définition'), D.pas.length);
      assert.equal(compte(D.comparaison.texte, 'bibliothèque'), B.pas.length);
      assert.equal(compte(B.comparaison.texte, 'définition'), D.pas.length);
      assert.match(D.comparaison.texte, /^définition : \d+ pas ; bibliothèque : \d+ pas$/);
      const lus = c.commande === 'j' ? 0 : D.s.length;
      DEFINITIONS[c.commande[0]](faits(D.pas, lus), D.a, D.s);
    });
  }
  assert.equal(await sortie(definition), await sortie(bibliotheque));
  await bibliotheque.close();
  await definition.close();
});

// Every text that the comparison shows from now on, kept in the page.
const suivreComparaisons = (page) => page.evaluate(() => {
  window.comparaisons = [];
  const p = document.querySelector('[data-comparaison-pas]');
  new MutationObserver(() => p.textContent && window.comparaisons.push(p.textContent))
    .observe(p, { childList: true, characterData: true, subtree: true });
});

// The small site's memory holds a ring of some hundreds of nodes beside the
// library's map of 8 KiB, which its first operation makes: here the one that
// compares. Its failure leaves the command and the session as they would
// be without it; the session then runs out of memory as the console does.
// The ring stays well short of what the definition's run still has room
// for (some 470 nodes), so that a few bytes more of the program's own data
// do not leave it none.
test('memory short for the algorithm that compares, its count is skipped and the session goes on', async () => {
  const script = `${'b\n7\n'.repeat(400)}j\nk\n${'b\n7\n'.repeat(2400)}`;
  const { serveur, adresse } = await servir(process.env.UENS_SITE_PETIT);
  const petit = await ouvrir('definition', { chrome: b.chrome, adresse });
  await suivreComparaisons(petit);
  await coller(petit, script);
  assert.equal(await fin(petit), 1);
  const textes = await petit.evaluate(() => window.comparaisons);
  assert.deepEqual(textes.map((t) => t.replace(/\d+/, 'N')), ['définition : N pas ; bibliothèque : non compté, faute de mémoire']);
  const court = await sortie(petit);
  assert.match(court, /Cardinalite : 49\n/);
  assert.ok(court.endsWith('\nEntier a inserer : '));
  await petit.waitForFunction(() => document.querySelector('#console .xterm-rows').textContent.includes('uens:'));
  assert.match(await petit.textContent('#console .xterm-rows'), /Entier a inserer : uens: memoire insuffisante\s*$/);
  assert.equal(await petit.evaluate(() => window.uens.erreur), '');
  // With memory to spare, the same input gives the same screens, and more.
  const grand = await ouvrir('definition');
  await coller(grand, `${script}q\n`);
  assert.equal(await fin(grand), 0);
  const long = await sortie(grand);
  assert.ok(long.length > court.length && long.startsWith(court), 'the small site\'s screens are not the large one\'s');
  await petit.close();
  await grand.close();
  serveur.close();
});

test('each screen of the history shows its own command\'s counts, and a screen of no such command none', async () => {
  const page = await ouvrir('bibliotheque');
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'e\n4 5 -1');
  await taper(page, 'b\n9');
  await taper(page, 'f\n2 9 -1');
  await taper(page, 'k');
  // From the last screen back to the first: whether each says counts.
  const attendus = [false, true, false, true, false];
  const vus = [];
  for (let k = attendus.length - 1; k >= 0; --k) {
    await page.waitForFunction((n) => document.getElementById('ecran-numero').textContent.startsWith(`Écran ${n} `), k + 2);
    const c = await comparaison(page);
    vus.unshift(!c.cache);
    // The page's own closing re-layout is no step of the algorithm.
    const faits = await page.evaluate(() => window.uens.pas().filter((p) => p.champ !== 'disposition').length);
    if (!c.cache) assert.equal(compte(c.texte, 'bibliothèque'), faits, `screen ${k + 2}`);
    if (k > 0) await page.click('#ecran-precedent');
  }
  assert.deepEqual(vus, attendus);
  await page.close();
});
