// A phone's screen, 400 × 800 in headless Chromium: after each command
// typed, the drawing of its ring is in the window, no fixed element covers
// it, and the prompt stays in view above it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { banc } from './serveur.mjs';
import { ouvrir, taper } from './commandes.mjs';

const b = banc();

// Where the drawing's frame and the prompt stand in the window, and whether
// the browser finds the drawing at the centre of the frame's part in it.
const vue = (page) => page.evaluate(() => {
  const cadre = document.querySelector('svg[data-anneau="courant"]').parentElement;
  const c = cadre.getBoundingClientRect();
  const milieu = (Math.max(c.top, 0) + Math.min(c.bottom, window.innerHeight)) / 2;
  const ici = document.elementFromPoint(c.left + c.width / 2, milieu);
  const lignes = [...document.querySelectorAll('#console .xterm-rows > div')];
  const invite = lignes.filter((l) => l.textContent.startsWith('Choix :')).pop()?.getBoundingClientRect();
  return { cadre: c.toJSON(), hauteur: window.innerHeight, dessinVu: Boolean(ici && cadre.contains(ici)),
    invite: invite?.toJSON() };
});

const commandes = [
  { nom: 'a ring of three', lignes: 'a\n1 2 3 -1' },
  { nom: 'a node inserted', lignes: 'b\n9' },
  { nom: 'the reference set, 50 nodes', lignes: 'i' },
  { nom: 'a node removed', lignes: 'c\n25' },
];

test('at 400 × 800 the drawing of each command comes into view, uncovered, the prompt above it', async (t) => {
  const page = await ouvrir(b, { viewport: { width: 400, height: 800 } });
  for (const c of commandes) {
    await t.test(c.nom, async () => {
      await taper(page, c.lignes);
      await page.evaluate(() => new Promise((r) => {
        requestAnimationFrame(() => requestAnimationFrame(r));
      }));
      const v = await vue(page);
      assert.ok(v.cadre.top >= 0 && v.cadre.top + Math.min(v.cadre.height, v.hauteur / 2) <= v.hauteur, JSON.stringify(v));
      assert.ok(v.dessinVu, `the drawing is covered: ${JSON.stringify(v)}`);
      assert.ok(v.invite && v.invite.top >= 0 && v.invite.bottom <= v.cadre.top, JSON.stringify(v));
    });
  }
  const pied = await page.$eval('footer', (f) => getComputedStyle(f).position);
  assert.notEqual(pied, 'fixed');
  assert.notEqual(pied, 'sticky');
  await page.close();
});

// Where an element stands, by id.
const boite = (page, id) => page.$eval(`#${id}`, (e) => e.getBoundingClientRect().toJSON());

test('presenting at 400 × 800, the step sentence, the frame and the step buttons stay in the window together', async (t) => {
  const page = await ouvrir(b, { viewport: { width: 400, height: 800 } });
  for (const l of ['a\n1 2 3 4 5 -1', 'b\n9', 'c\n3', 'e\n2 7 -1']) await taper(page, l);
  await page.click('[data-presentation]');
  await page.keyboard.press('Home');
  for (let k = 1; k <= 3; ++k) {
    await t.test(`after Pas ▶ ${k} times`, async () => {
      await page.click('#pas-suivant');
      await page.evaluate(() => new Promise((r) => {
        requestAnimationFrame(() => requestAnimationFrame(r));
      }));
      assert.equal(await page.evaluate(() => window.uens.pasCourant()), k);
      const vus = { phrase: await boite(page, 'pas-phrase'), cadre: await boite(page, 'cadre'),
        suivant: await boite(page, 'pas-suivant'), precedent: await boite(page, 'pas-precedent') };
      for (const [nom, r] of Object.entries(vus)) {
        assert.ok(r.top >= 0 && r.bottom <= 800 && r.left >= 0 && r.right <= 400, `${nom}: ${JSON.stringify(vus)}`);
      }
      assert.ok(vus.cadre.height >= 200, JSON.stringify(vus));
      assert.match(await page.textContent('#pas-phrase'), new RegExp(`^Pas ${k} sur `));
    });
  }
  await page.close();
});
