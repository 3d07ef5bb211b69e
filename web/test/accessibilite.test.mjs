// The page as its users meet it, in headless Chromium: axe-core finds no
// violation; at every width and zoom nothing scrolls sideways and the prompt
// stays in the window; the system's dark scheme darkens the page; the
// terminal's text is there for screen readers; nothing the page asks for is
// missing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { banc } from './serveur.mjs';
import { pret, image } from './saisie.mjs';

const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const b = banc();

// A wide window, a phone's width, and a laptop's window at 200 % zoom.
const fenetres = {
  'a wide window': { viewport: { width: 1360, height: 900 } },
  'a 400 px wide window': { viewport: { width: 400, height: 800 } },
  'a window at 200 % zoom': { viewport: { width: 680, height: 450 }, deviceScaleFactor: 2 },
};
const schemes = ['light', 'dark'];

async function ouvrir(options) {
  const contexte = await b.chrome.newContext(options);
  const page = await contexte.newPage();
  const absents = [];
  page.on('response', (r) => {
    if (r.status() >= 400) absents.push(r.url());
  });
  await page.goto(b.adresse);
  await pret(page);
  await page.click('#console');
  return { page, contexte, absents };
}

// Types a command's lines and waits for the screen that follows them.
async function commande(page, lignes) {
  const avant = await page.evaluate(() => window.uens.sortie().length);
  await page.keyboard.type(`${lignes}\n`);
  await page.waitForFunction((n) => {
    const t = window.uens.sortie();
    return t.length > n && t.endsWith('Choix :');
  }, avant);
}

// The last row of the terminal that shows the prompt, where the page is.
const invite = (page) =>
  page.evaluate(() => {
    const lignes = [...document.querySelectorAll('#console .xterm-rows > div')];
    const derniere = lignes.filter((l) => l.textContent.startsWith('Choix :')).pop();
    return derniere && { bas: derniere.getBoundingClientRect().bottom, hauteur: window.innerHeight };
  });

for (const [fenetre, options] of Object.entries(fenetres)) {
  for (const scheme of schemes) {
    test(`axe-core finds no violation in ${fenetre}, ${scheme} scheme`, async () => {
      const { page, contexte } = await ouvrir({ ...options, colorScheme: scheme });
      await commande(page, 'a\n3 1 2 -1');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await page.addScriptTag({ path: axe });
      const violations = await page.evaluate(async () =>
        (await window.axe.run()).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
      assert.deepEqual(violations, []);
      await contexte.close();
    });
  }

  test(`axe-core finds no violation in ${fenetre} with a ring that scrolls in its frame`, async () => {
    const { page, contexte } = await ouvrir(options);
    await commande(page, 'i');
    await image(page);
    const { haut, visible } = await page.$eval('#cadre', (c) => ({ haut: c.scrollHeight, visible: c.clientHeight }));
    assert.ok(haut > visible, `the frame does not scroll: ${haut} px in ${visible}`);
    await page.addScriptTag({ path: axe });
    const violations = await page.evaluate(async () =>
      (await window.axe.run()).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
    assert.deepEqual(violations, []);
    await page.focus('#cadre');
    for (let k = 0; k < 4; ++k) await page.keyboard.press('ArrowDown');
    // The browser may scroll smoothly: the frame has moved once it has started.
    await page.waitForFunction(() => document.getElementById('cadre').scrollTop > 0, null, { timeout: 5000 });
    assert.match(await page.getAttribute('#cadre', 'aria-label'), /flèches/);
    await contexte.close();
  });

  test(`in ${fenetre} nothing scrolls sideways and the prompt stays in view`, async () => {
    const { page, contexte } = await ouvrir(options);
    for (const ligne of ['i', 'b\n7', 'k']) await commande(page, ligne);
    await page.waitForFunction(() => document.querySelector('#console .xterm-rows').textContent.includes('Choix :'));
    const mesures = await page.evaluate(() => {
      const boite = document.getElementById('console').getBoundingClientRect();
      const ecran = document.querySelector('#console .xterm-screen').getBoundingClientRect();
      return {
        largeurPage: document.documentElement.scrollWidth,
        largeur: document.documentElement.clientWidth,
        ecranDroite: ecran.right,
        boiteDroite: boite.right,
      };
    });
    assert.ok(mesures.largeurPage <= mesures.largeur, JSON.stringify(mesures));
    assert.ok(mesures.ecranDroite <= mesures.boiteDroite, JSON.stringify(mesures));
    const { bas, hauteur } = await invite(page);
    assert.ok(bas <= hauteur, `prompt at ${bas}, window ${hauteur} high`);
    await contexte.close();
  });
}

// The choice of algorithms set to the course's, and the counts that it
// shows after an operation, at a phone's width.
for (const scheme of schemes) {
  test(`axe-core finds no violation with the algorithms' choice and both counts shown, ${scheme} scheme`, async () => {
    const { page, contexte } = await ouvrir({ ...fenetres['a 400 px wide window'], colorScheme: scheme });
    await page.selectOption('[data-algorithme]', 'definition');
    await page.click('#console');
    await commande(page, 'j');
    await image(page);
    assert.match(await page.textContent('[data-comparaison-pas]'), /^définition : \d+ pas ; bibliothèque : \d+ pas$/);
    await page.addScriptTag({ path: axe });
    const violations = await page.evaluate(async () =>
      (await window.axe.run()).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
    assert.deepEqual(violations, []);
    const { large, visible } = await page.evaluate(() => ({ large: document.documentElement.scrollWidth,
      visible: document.documentElement.clientWidth }));
    assert.ok(large <= visible, `the page scrolls sideways: ${large} px in ${visible}`);
    await contexte.close();
  });
}

test('at 400 px the drawing goes below the terminal', async () => {
  const { page, contexte } = await ouvrir(fenetres['a 400 px wide window']);
  const [terminal, dessin] = await page.$$eval('#console, #dessin', (e) =>
    e.map((x) => x.getBoundingClientRect().toJSON()));
  assert.ok(dessin.top >= terminal.bottom, `${JSON.stringify(terminal)} ${JSON.stringify(dessin)}`);
  await contexte.close();
});

// Relative luminance, as WCAG defines it, of a computed CSS colour.
function luminance(couleur) {
  const [r, g, b] = couleur.match(/[\d.]+/g).slice(0, 3).map((c) => {
    const v = Number(c) / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

for (const [scheme, sombre] of [['dark', true], ['light', false]]) {
  test(`the page follows the ${scheme} scheme, its text readable`, async () => {
    const { page, contexte } = await ouvrir({ colorScheme: scheme });
    const { fond, texte } = await page.evaluate(() => {
      const style = getComputedStyle(document.body);
      return { fond: style.backgroundColor, texte: style.color };
    });
    assert.equal(luminance(fond) < 0.05, sombre, fond);
    const [clair, fonce] = [luminance(fond), luminance(texte)].sort((a, b) => b - a);
    assert.ok((clair + 0.05) / (fonce + 0.05) >= 4.5, `${texte} on ${fond}`);
    await contexte.close();
  });
}

test("the terminal's text is there for screen readers, the status line is live", async () => {
  const { page, contexte } = await ouvrir({});
  await commande(page, 'k');
  await page.waitForFunction(() =>
    document.querySelector('#console .xterm-accessibility-tree')?.textContent.includes('Cardinalite : 0'));
  assert.equal(await page.getAttribute('#console textarea', 'aria-label'), 'Entrée du programme');
  assert.equal(await page.getAttribute('#message', 'role'), 'status');
  assert.equal(await page.textContent('#message'), 'Le programme tourne.');
  await contexte.close();
});

test('every file the page asks for is there, its icon included', async () => {
  const { page, contexte, absents } = await ouvrir({});
  const icone = await page.$eval('link[rel="icon"]', (l) => l.href);
  const reponse = await page.request.get(icone);
  assert.equal(reponse.status(), 200);
  assert.match(reponse.headers()['content-type'], /^image\//);
  assert.deepEqual(absents, []);
  await contexte.close();
});

// What the live region says after each command, and how often it changes.
const annonce = (page) => page.textContent('#annonce');

test('one polite live region says each command\'s result and what the drawing shows, a paste only its end', async () => {
  const { page, contexte } = await ouvrir({});
  assert.deepEqual(await page.$eval('#annonce', (a) => [a.getAttribute('aria-live'), a.getAttribute('aria-atomic')]),
    ['polite', 'true']);
  await commande(page, 'a\n1 2 3 -1');
  await image(page);
  await commande(page, 'd\n2');
  await image(page);
  assert.equal(await annonce(page), "L'entier 2 appartient à l'ensemble : vrai Ensemble courant : [ 1 2 3 ], tête 3.");
  await commande(page, 'b\n9');
  await image(page);
  assert.equal(await annonce(page), 'Ensemble courant : [ 1 2 3 9 ], tête 9. 1 maillon nouveau.');
  await page.evaluate(() => {
    window.annonces = [];
    new MutationObserver(() => window.annonces.push(document.getElementById('annonce').textContent))
      .observe(document.getElementById('annonce'), { childList: true, characterData: true, subtree: true });
  });
  await page.evaluate((t) => {
    const donnees = new DataTransfer();
    donnees.setData('text/plain', t);
    document.querySelector('#console textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
  }, `${'b\n7\nc\n7\n'.repeat(300)}k\n`);
  await page.waitForFunction(() => window.uens.sortie().split('Cardinalite').length === 2 && window.uens.sortie().endsWith('Choix :'));
  await image(page);
  await image(page);
  assert.deepEqual(await page.evaluate(() => window.annonces),
    ["Informations sur l'ensemble courant : Ensemble vide : faux Cardinalite : 4 Ensemble courant : [ 1 2 3 9 ], tête 9."]);
  await contexte.close();
});
