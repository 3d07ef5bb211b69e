// The code panel in headless Chromium: at every step of a command, the
// function that made it, from the tree's own file, with the step's line lit;
// choosing an outer call shows the line that made that call.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { banc } from './serveur.mjs';
import { ouvrir as ouvrirPage, taper } from './commandes.mjs';

const b = banc();
const depot = new URL('../../', import.meta.url);
const lignesDe = (fichier) => readFileSync(new URL(fichier, depot), 'utf8').split('\n');

// What the panel shows: its file, its lines by number and text, the line lit,
// and the chain of calls' buttons.
function panneau(page) {
  return page.evaluate(() => {
    const code = document.querySelector('[data-code]');
    const boite = document.getElementById('code');
    return {
      visible: !boite.hidden,
      fichier: code.dataset.fichier,
      lignes: [...code.querySelectorAll('[data-ligne]')].map((l) => ({ n: Number(l.dataset.ligne), texte: l.textContent })),
      courantes: [...code.querySelectorAll('.courante')].map((l) => Number(l.dataset.ligne)),
      appels: [...document.querySelectorAll('#code-appels button')].map((e) => e.textContent),
    };
  });
}

// Waits until the panel shows frame c of a step.
async function attendre(page, c) {
  await page.waitForFunction(({ fichier, ligne }) => {
    const code = document.querySelector('[data-code]');
    return code.dataset.fichier === fichier && code.querySelector(`[data-ligne="${ligne}"].courante`) !== null;
  }, c);
}

// Checks that what the panel shows (p) is frame c: the lines of its file as
// the tree has them, its line among them and the only one lit.
function verifierVu(p, c, quoi) {
  assert.ok(p.visible, quoi);
  assert.equal(p.fichier, c.fichier, quoi);
  assert.deepEqual(p.courantes, [c.ligne], quoi);
  assert.ok(p.lignes.some((l) => l.n === c.ligne), quoi);
  const source = lignesDe(c.fichier);
  for (const l of p.lignes) assert.equal(l.texte, source[l.n - 1], `${quoi}: line ${l.n} of ${c.fichier}`);
}

async function verifier(page, c, quoi) {
  await attendre(page, c);
  const p = await panneau(page);
  verifierVu(p, c, quoi);
  return p;
}

for (const { nom, avant, commande } of [
  { nom: 'b', avant: 'a\n1 2 3 -1', commande: 'b\n9' },
  { nom: 'c', avant: 'a\n1 2 3 -1', commande: 'c\n2' },
  { nom: 'e', avant: 'a\n1 2 -1', commande: 'e\n2 5 -1' },
]) {
  test(`every step of ${nom}: the panel shows the line and the function that made it`, async () => {
    const page = await ouvrirPage(b);
    await taper(page, avant);
    await taper(page, commande);
    const pas = await page.evaluate(() => window.uens.pas());
    assert.ok(pas.length > 0);
    for (const [j, p] of pas.entries()) {
      if (p.champ === 'disposition') continue;  // the page's own step, which no code makes
      await page.evaluate((k) => window.uens.allerAuPas(k), j + 1);
      const interieur = p.pile.at(-1);
      const vu = await verifier(page, interieur, `step ${j + 1}`);
      assert.deepEqual(vu.appels, p.pile.map((c) => `${c.fonction} (${c.fichier}:${c.ligne})`));
    }
    await page.close();
  });
}

test('an outer call chosen shows the line that made the call, and the step before the command shows none', async () => {
  const page = await ouvrirPage(b);
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const pas = await page.evaluate(() => window.uens.pas());
  const j = pas.findIndex((p) => p.pile.length >= 2);
  assert.ok(j >= 0, 'a step made through two calls at least');
  await page.evaluate((k) => window.uens.allerAuPas(k), j + 1);
  const pile = pas[j].pile;
  await attendre(page, pile.at(-1));
  await page.click('#code-appels button[data-cadre="0"]');
  await verifier(page, pile[0], 'the outermost call');
  assert.equal(await page.getAttribute('#code-appels button[data-cadre="0"]', 'aria-pressed'), 'true');
  await page.evaluate(() => window.uens.allerAuPas(0));
  await page.waitForFunction(() => document.getElementById('code').hidden);
  await page.close();
});

// The checks fail when the panel lights a line beside the step's.
test('the check fails on a line moved by one', async () => {
  const page = await ouvrirPage(b);
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const [premier] = await page.evaluate(() => window.uens.pas());
  await page.evaluate(() => window.uens.allerAuPas(1));
  const c = premier.pile.at(-1);
  const vu = await verifier(page, c, 'as shown');
  assert.throws(() => verifierVu(vu, { ...c, ligne: c.ligne + 1 }, 'moved'), assert.AssertionError);
  const decale = { ...vu, lignes: vu.lignes.map((l) => ({ ...l, n: l.n + 1 })) };
  assert.throws(() => verifierVu(decale, c, 'lines renumbered'), assert.AssertionError);
  await page.close();
});
