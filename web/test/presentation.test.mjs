// The page projected in a lecture hall, in headless Chromium at 1280 × 800:
// presentation mode hides the terminal and draws the nodes' values large; a
// clicker's keys move the step in it, and not while the terminal has the
// focus outside it; the slowest speed keeps its pace against the clock; a
// link to a step opens another page at the same screen and step; the
// exported SVG of a step says which step it is.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { banc } from './serveur.mjs';
import { image } from './saisie.mjs';
import { ouvrir as ouvrirPage, taper } from './commandes.mjs';

const b = banc();
const VUE = { viewport: { width: 1280, height: 800 } };
const ouvrir = (options = {}) => ouvrirPage(b, { ...VUE, ...options });
const pasCourant = (page) => page.evaluate(() => window.uens.pasCourant());
const total = (page) => page.evaluate(() => window.uens.pas().length);

// The smallest size, in pixels on the screen, at which a node's value is drawn.
const plusPetiteValeur = (page) => page.$$eval('svg[data-anneau] .maillon[data-adresse] .val', (v) =>
  Math.min(...v.map((t) => parseFloat(getComputedStyle(t).fontSize) * t.getScreenCTM().a)));

// Where elements stand in the window, by id.
const boites = (page, ids) => page.evaluate((l) => Object.fromEntries(l.map((id) =>
  [id, document.getElementById(id).getBoundingClientRect().toJSON()])), ids);

test('at a desk, 1280 × 800, the drawing stands under the step controls, above the fixed footer', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 4 5 -1');
  await taper(page, 'b\n9');
  await taper(page, 'e\n2 7 -1');
  await page.evaluate(() => window.uens.allerAuPas(3));
  await image(page);
  const b = await boites(page, ['pas', 'pas-phrase', 'cadre', 'etat']);
  assert.ok(b.cadre.top >= b['pas-phrase'].bottom && b.cadre.top >= b.pas.bottom, JSON.stringify(b));
  assert.ok(b.cadre.bottom <= b.etat.top, `the frame runs under the footer: ${JSON.stringify(b)}`);
  await page.close();
});

test('presentation mode hides the terminal, draws the values at 24 px or more, and Escape leaves it', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n3 1 2 -1');
  assert.ok(await plusPetiteValeur(page) < 24, 'at a desk the values are small');
  await page.click('[data-presentation]');
  await image(page);
  assert.equal(await page.isVisible('.xterm'), false);
  assert.equal(await page.getAttribute('[data-presentation]', 'aria-pressed'), 'true');
  const taille = await plusPetiteValeur(page);
  assert.ok(taille >= 24, `values at ${taille} px`);
  // The drawing, its sentence and the code panel side by side in the window.
  const { cadre, phrase, code } = await page.evaluate(() => Object.fromEntries(['cadre', 'pas-phrase', 'code']
    .map((id) => [id.replace('pas-', ''), document.getElementById(id).getBoundingClientRect().toJSON()])));
  assert.ok(cadre.bottom <= 800 && phrase.bottom <= 800, `${JSON.stringify(cadre)} ${JSON.stringify(phrase)}`);
  assert.ok(code.left >= cadre.right, `the code panel is not beside the drawing: ${JSON.stringify(code)}`);
  await page.keyboard.press('Escape');
  await image(page);
  assert.equal(await page.isVisible('.xterm'), true);
  assert.equal(await page.getAttribute('[data-presentation]', 'aria-pressed'), 'false');
  assert.ok(await plusPetiteValeur(page) < 24);
  await page.close();
});

test('in presentation mode the frame scrolls to the link just written on a large ring', async () => {
  const page = await ouvrir();
  await taper(page, 'i');
  await taper(page, 'c\n1');
  await page.click('[data-presentation]');
  await image(page);
  const n = await total(page);
  for (let k = 1; k < n; ++k) {
    await page.evaluate((j) => window.uens.allerAuPas(j), k);
    const vu = await page.evaluate(() => {
      const ecrit = document.querySelector('svg[data-anneau] .ecrit, svg[data-anneau] .lu, svg[data-anneau] .cree');
      if (!ecrit) return null;
      const [e, c] = [ecrit.getBoundingClientRect(), document.getElementById('cadre').getBoundingClientRect()];
      return { e: e.toJSON(), c: c.toJSON() };
    });
    if (vu === null) continue;
    assert.ok(vu.e.bottom > vu.c.top && vu.e.top < vu.c.bottom, `step ${k}: ${JSON.stringify(vu)}`);
  }
  await page.close();
});

// The smallest size on the screen of the texts that each selector finds, shown.
const tailles = (page, selecteurs) => page.evaluate((l) => Object.fromEntries(l.map((s) => [s,
  Math.min(...[...document.querySelectorAll(s)].filter((e) => e.getClientRects().length)
    .map((e) => parseFloat(getComputedStyle(e).fontSize) * (e.getScreenCTM?.().a ?? 1)))])), selecteurs);

test('in presentation mode at 1280 × 800 the ring fills its frame, the texts read at 24 px, the code wraps', async () => {
  const page = await ouvrir();
  for (const l of ['a\n1 2 3 4 5 -1', 'b\n9', 'c\n3', 'e\n2 7 -1']) await taper(page, l);
  await page.click('[data-presentation]');
  await page.keyboard.press('Home');
  for (let k = 0; k < 4; ++k) await page.keyboard.press('PageDown');
  await image(page);
  const b = await boites(page, ['cadre', 'anneau', 'code-source', 'figure-operande']);
  // The second set that these steps read, in the window with the frame.
  const o = b['figure-operande'];
  assert.ok(o.height > 0 && o.top >= 0 && o.bottom <= b.cadre.top, `the second set out of view: ${JSON.stringify(b)}`);
  // As tall as the ring, or down to the window's bottom, where it scrolls.
  assert.ok(b.cadre.bottom <= 800 && (b.cadre.height >= b.anneau.height || b.cadre.bottom >= 800 - 16),
    `the frame leaves room unused: ${JSON.stringify(b)}`);
  const t = await tailles(page, ['#pas-phrase', '#pas-groupe', '#anneau .val']);
  for (const [s, px] of Object.entries(t)) assert.ok(px >= 24, `${s} at ${px} px`);
  const code = await tailles(page, ['#code-source li', '#code-appels li']);
  for (const [s, px] of Object.entries(code)) assert.ok(px >= 18, `${s} at ${px} px`);
  assert.ok(await page.$eval('#code-source', (c) => c.scrollWidth <= c.clientWidth), 'a line of code runs off the panel');
  // The words over a write and a read, at a step of b that writes.
  await page.keyboard.press('Escape');
  await page.click('#console');
  await taper(page, 'b\n8');
  await page.click('[data-presentation]');
  const n = await total(page);
  const k = await page.evaluate(() => window.uens.pas().findIndex((p) => p.champ === 'suiv'));
  await page.evaluate((j) => window.uens.allerAuPas(j + 1), k);
  await image(page);
  const mots = await tailles(page, ['#anneau .mot-ecrit']);
  assert.ok(mots['#anneau .mot-ecrit'] >= 24, `${JSON.stringify(mots)} at step ${k + 1} of ${n}`);
  const j = await page.evaluate(() => window.uens.pas().findIndex((p) => p.champ === 'lit'));
  await page.evaluate((x) => window.uens.allerAuPas(x + 1), j);
  await image(page);
  const lus = await tailles(page, ['#anneau .mot-lu']);
  assert.ok(lus['#anneau .mot-lu'] >= 24, JSON.stringify(lus));
  await page.close();
});

// Each key, from a step, and the step it leads to: k is the step before,
// n the steps of the screen.
const touches = [
  { touche: 'PageDown', depuis: () => 2, vers: (k) => k + 1 },
  { touche: 'ArrowRight', depuis: () => 2, vers: (k) => k + 1 },
  { touche: 'PageUp', depuis: () => 2, vers: (k) => k - 1 },
  { touche: 'ArrowLeft', depuis: () => 2, vers: (k) => k - 1 },
  { touche: 'Home', depuis: () => 3, vers: () => 0 },
  { touche: 'End', depuis: () => 1, vers: (k, n) => n },
];

test('a clicker\'s keys move the step in presentation mode, and not while the terminal has the focus outside it', async (t) => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const n = await total(page);
  const depuis = await pasCourant(page);
  await page.keyboard.press('PageUp');
  assert.equal(await pasCourant(page), depuis, 'PageUp moved the step from the terminal');
  assert.ok(n > 4, `${n} steps`);
  for (const c of touches) {
    await t.test(`${c.touche}, the terminal focused`, async () => {
      await page.evaluate((k) => window.uens.allerAuPas(k), c.depuis());
      await page.click('#console');
      const avant = await page.evaluate(() => window.uens.sortie());
      await page.keyboard.press(c.touche);
      // The key is the terminal's, typed into the line, and leaves the step.
      assert.equal(await pasCourant(page), c.depuis());
      assert.equal(await page.evaluate(() => window.uens.sortie()), avant);
    });
  }
  await page.click('[data-presentation]');
  for (const c of touches) {
    await t.test(`${c.touche}, in presentation mode`, async () => {
      await page.evaluate((k) => window.uens.allerAuPas(k), c.depuis());
      await page.keyboard.press(c.touche);
      assert.equal(await pasCourant(page), c.vers(c.depuis(), n));
      await image(page);
      assert.match(await page.textContent('#pas-phrase'), new RegExp(`^Pas ${c.vers(c.depuis(), n)} sur ${n} `));
    });
  }
  await page.close();
});

// Keys pressed in presentation mode with a control focused: those it takes
// itself stay its own and leave the step; the clicker's step from a frame.
const focalises = [
  { nom: '→ in the ring\'s frame scrolls it', cible: '#cadre', touche: 'ArrowRight', avance: false },
  { nom: '← in the code scrolls it', cible: '[data-code]', touche: 'ArrowLeft', avance: false },
  { nom: 'PageDown in the ring\'s frame steps', cible: '#cadre', touche: 'PageDown', avance: true },
  { nom: 'End in the algorithms\' list is the list\'s', cible: '[data-algorithme]', touche: 'End', avance: false },
  { nom: 'PageDown in the speeds\' list is the list\'s', cible: '#pas-vitesse', touche: 'PageDown', avance: false },
];

test('in presentation mode a key that the focused control uses goes to it', async (t) => {
  const page = await ouvrir();
  await taper(page, 'i');
  await taper(page, 'c\n1');
  await page.click('[data-presentation]');
  for (const c of focalises) {
    await t.test(c.nom, async () => {
      await page.evaluate(() => window.uens.allerAuPas(3));
      await page.focus(c.cible);
      await page.keyboard.press(c.touche);
      assert.equal(await pasCourant(page), c.avance ? 4 : 3);
    });
  }
  await page.close();
});

test('past a command\'s last step PageDown goes to the next screen\'s first step, and PageUp back', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  await taper(page, 'c\n2');
  await page.click('#ecran-precedent');
  await page.click('#ecran-precedent');
  await image(page);
  assert.match(await page.textContent('#ecran-numero'), /^Écran 2 sur 4/);
  await page.click('[data-presentation]');
  const n = await total(page);
  await page.keyboard.press('End');
  assert.equal(await pasCourant(page), n);
  await page.keyboard.press('PageDown');
  await image(page);
  assert.match(await page.textContent('#ecran-numero'), /^Écran 3 sur 4/);
  assert.equal(await pasCourant(page), 0);
  assert.match(await page.textContent('#pas-phrase'), /^Pas 0 sur \d+ : l'anneau avant la commande/);
  await page.keyboard.press('PageUp');
  await image(page);
  assert.match(await page.textContent('#ecran-numero'), /^Écran 2 sur 4/);
  assert.equal(await pasCourant(page), n);
  await page.close();
});

test('the speeds run from one step every 2 s to ten a second', async () => {
  const page = await ouvrir();
  const vitesses = await page.$$eval('#pas-vitesse option', (o) => o.map((x) => [Number(x.value), x.textContent]));
  const delais = vitesses.map(([d]) => d);
  assert.equal(Math.max(...delais), 2000);
  assert.equal(Math.min(...delais), 100);
  assert.deepEqual(vitesses.find(([d]) => d === 2000)[1], '1 pas toutes les 2 secondes');
  await page.close();
});

test('the button that plays the steps shares no word with the box of the reads', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const mots = (t) => new Set(t.toLowerCase().match(/\p{L}+/gu).map((m) => m.slice(0, 6)));
  const boite = mots(await page.$eval('[data-lectures]', (c) => c.parentElement.textContent));
  for (const fois of ['stopped', 'playing']) {
    const bouton = mots(await page.textContent('#pas-lecture'));
    assert.deepEqual([...bouton].filter((m) => boite.has(m)), [], `${fois}: ${[...bouton]} and ${[...boite]}`);
    await page.click('#pas-lecture');
  }
  await page.close();
});

test('played at the slowest speed, the steps come one every 2 s by the clock', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  await page.selectOption('#pas-vitesse', '2000');
  await page.evaluate(() => {
    window.instants = [];
    const phrase = document.getElementById('pas-phrase');
    new MutationObserver(() => window.instants.push([phrase.textContent.match(/^Pas (\d+)/)?.[1], performance.now()]))
      .observe(phrase, { childList: true, characterData: true, subtree: true });
  });
  await page.click('#pas-lecture');
  await page.waitForFunction(() => new Set(window.instants.map(([k]) => k)).size >= 4, null, { timeout: 15000 });
  await page.click('#pas-lecture');
  // From the first step shown once played, each step's first showing.
  const instants = await page.evaluate(() => window.instants);
  const premiers = new Map();
  for (const [k, t] of instants.slice(instants.findIndex(([j]) => j === '0'))) if (!premiers.has(k)) premiers.set(k, t);
  const temps = [...premiers.values()];
  const ecarts = temps.slice(1).map((t, i) => t - temps[i]);
  for (const e of ecarts) assert.ok(e > 1800 && e < 2400, `${JSON.stringify([...premiers])} steps ${ecarts.map(Math.round).join(', ')} ms apart`);
  await page.close();
});

test('a link to a step opens a new page at the same screen and step, the reads hidden or not', async (t) => {
  const page = await ouvrir();
  await taper(page, 'a\n4 5 6 -1');
  await taper(page, 'e\n7 8 -1');
  await taper(page, 'c\n5');
  await page.click('#ecran-precedent');
  await image(page);
  for (const lectures of [true, false]) {
    await t.test(lectures ? 'with the reads' : 'the writes alone', async () => {
      if (!lectures) await page.uncheck('[data-lectures]');
      await page.evaluate(() => window.uens.allerAuPas(3));
      await image(page);
      const phrase = await page.textContent('#pas-phrase');
      const lien = await page.evaluate(() => window.uens.lien());
      assert.match(lien, /#entree=[A-Za-z0-9_-]+&ecran=3&pas=3/);
      const ouverte = await b.chrome.newPage(VUE);
      await ouverte.goto(lien);
      await ouverte.waitForFunction(() => window.uens?.sortie().split('TESTS DES ENSEMBLES').length === 5
        && window.uens.sortie().endsWith('Choix :'));
      await image(ouverte);
      assert.equal(await pasCourant(ouverte), 3);
      assert.match(await ouverte.textContent('#ecran-numero'), /^Écran 3 sur 4 \(passé\)/);
      assert.equal(await ouverte.textContent('#pas-phrase'), phrase);
      assert.equal(await ouverte.isChecked('[data-lectures]'), lectures);
      await ouverte.close();
    });
  }
  await page.close();
});

// A page of its own context, allowed to write and read the clipboard, the
// program's first menu shown.
async function ouvrirAvecPressePapiers(options = {}) {
  const contexte = await b.chrome.newContext({ ...VUE, ...options });
  await contexte.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await contexte.newPage();
  await page.goto(b.adresse);
  await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
  return { contexte, page };
}

test('the button copies the link to the step shown; a session too long for a link is offered as a script', async () => {
  const { contexte, page } = await ouvrirAvecPressePapiers({ acceptDownloads: true });
  await page.click('#console');
  await taper(page, 'a\n1 2 -1');
  await page.evaluate(() => window.uens.allerAuPas(1));
  await page.click('#partager');
  const copie = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copie, await page.evaluate(() => window.uens.lien()));
  assert.match(copie, /&ecran=2&pas=1$/);
  assert.equal(await page.inputValue('#adresse'), copie);
  // 1.6 MB of input would take a link of 2.1 million characters.
  await page.evaluate(() => {
    const donnees = new DataTransfer();
    donnees.setData('text/plain', `a\n${'1 '.repeat(800000)}-1\n`);
    document.querySelector('#console textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => window.uens.sortie().split('TESTS DES ENSEMBLES').length === 4
    && window.uens.sortie().endsWith('Choix :'), null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.uens.lien()), null);
  await page.click('#partager');
  assert.equal(await page.isVisible('#adresse'), false);
  assert.match(await page.textContent('#partage-long'), /trop longue pour un lien/);
  const [fichier] = await Promise.all([page.waitForEvent('download'), page.click('#enregistrer-session')]);
  const octets = fs.readFileSync(await fichier.path());
  assert.equal(octets.length, 'a\n1 2 -1\n'.length + `a\n${'1 '.repeat(800000)}-1\n`.length);
  assert.ok(octets.toString('latin1').startsWith('a\n1 2 -1\na\n1 1 '));
  await contexte.close();
});

test('the link is copied in presentation mode too, and the status line says so', async () => {
  const { contexte, page } = await ouvrirAvecPressePapiers();
  await page.click('#console');
  await taper(page, 'a\n1 2 -1');
  await page.click('[data-presentation]');
  await page.keyboard.press('Home');
  assert.equal(await page.isVisible('#partager'), true);
  await page.click('#partager');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), await page.evaluate(() => window.uens.lien()));
  assert.match(await page.evaluate(() => window.uens.lien()), /&ecran=2&pas=0$/);
  assert.equal(await page.textContent('#message'), 'Lien copié.');
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), 0);
  await contexte.close();
});

test('the SVG of a step says which step it is and what it did', async () => {
  const page = await ouvrir({ acceptDownloads: true });
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  for (const k of [4, await total(page)]) {
    await page.evaluate((j) => window.uens.allerAuPas(j), k);
    await image(page);
    const phrase = await page.textContent('#pas-phrase');
    assert.match(phrase, new RegExp(`^Pas ${k} sur \\d+ : `));
    const [fichier] = await Promise.all([page.waitForEvent('download'), page.click('#enregistrer')]);
    const texte = fs.readFileSync(await fichier.path(), 'utf8');
    // Read as the browser reads the file: the sentence is drawn as text.
    const dit = await page.evaluate((t) => {
      const svg = new DOMParser().parseFromString(t, 'image/svg+xml').documentElement;
      return [...svg.querySelectorAll('text')].map((x) => x.textContent);
    }, texte);
    assert.ok(dit.includes(phrase), `${JSON.stringify(phrase)} not in ${JSON.stringify(dit)}`);
    assert.ok(texte.includes(phrase.replaceAll('&', '&amp;')));
  }
  await page.close();
});

// axe-core in presentation mode, the guessing game asking, in both schemes.
const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
for (const colorScheme of ['light', 'dark']) {
  test(`axe-core finds no violation in presentation mode with the game asking, ${colorScheme} scheme`, async () => {
    const page = await ouvrir({ colorScheme });
    await taper(page, 'a\n1 2 3 -1');
    await taper(page, 'b\n9');
    await page.click('[data-presentation]');
    await page.click('[data-devinette]');
    const k = await page.evaluate(() => window.uens.pas().findIndex((p) => p.champ === 'suiv'));
    await page.evaluate((j) => window.uens.allerAuPas(j), k);
    await image(page);
    await image(page);
    assert.match(await page.textContent('#devinette-question'), /Dans quel maillon/);
    await page.addScriptTag({ path: axe });
    const violations = await page.evaluate(async () =>
      (await window.axe.run()).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
    assert.deepEqual(violations, []);
    await page.close();
  });
}
