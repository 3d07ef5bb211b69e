// The page's failures in headless Chromium: a program that cannot load or
// start says why in the status line and in window.uens.erreur; the program
// out of memory ends as the console program does, its output kept.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { servir, navigateur } from './serveur.mjs';
import { pret, sortie, fin, coller } from './saisie.mjs';

const site = process.env.UENS_SITE;
const sitePetit = process.env.UENS_SITE_PETIT;
let chrome;

before(async () => {
  chrome = await navigateur();
});

after(async () => {
  await chrome?.close();
});

// The status line as a screen reader hears it, and the error the page keeps.
async function etat(page) {
  await page.waitForFunction(() => window.uens?.erreur);
  return page.evaluate(() => {
    const message = document.querySelector('[role="status"]');
    return { message: message?.textContent, erreur: window.uens.erreur, termine: window.uens.termine };
  });
}

const manquants = [
  { absent: 'uens.wasm', motif: /uens\.wasm/ },
  { absent: 'uens.js', motif: /uens\.js/ },
  { absent: 'page.js', motif: /page\.js/ },
];

for (const { absent, motif } of manquants) {
  test(`a missing ${absent} is said in the status line`, async () => {
    const { serveur, adresse } = await servir(site, [absent]);
    const page = await chrome.newPage();
    await page.goto(adresse);
    const { message, erreur, termine } = await etat(page);
    assert.match(erreur, motif);
    assert.equal(message, erreur);
    assert.equal(termine, true);
    await page.close();
    serveur.close();
  });
}

test('a page opened from disk says that it must be served', async () => {
  const page = await chrome.newPage();
  await page.goto(`file://${path.resolve(site)}/index.html`);
  const { message, erreur } = await etat(page);
  assert.match(erreur, /fichier.*serveur web/);
  assert.equal(message, erreur);
  await page.close();
});

test('an address whose input is not base64url runs nothing and says so', async () => {
  const { serveur, adresse } = await servir(site);
  const page = await chrome.newPage();
  for (const entree of ['YQo=', 'a+b/', 'abcde']) {
    await page.goto(`${adresse}#entree=${entree}`);
    const { message, erreur } = await etat(page);
    assert.match(erreur, /base64url/);
    assert.equal(message, erreur);
    assert.equal(await sortie(page), '');
  }
  await page.close();
  serveur.close();
});

test('an error in the page is said in the status line, the program going on; a new session starts afresh', async () => {
  const { serveur, adresse } = await servir(site);
  const page = await chrome.newPage();
  await page.goto(adresse);
  await pret(page);
  await page.evaluate(() => setTimeout(() => {
    throw new Error('essai');
  }));
  const { message, erreur, termine } = await etat(page);
  assert.match(erreur, /essai/);
  assert.equal(message, erreur);
  assert.equal(termine, false);
  await page.click('#console');
  await page.keyboard.type('k\n');
  await page.waitForFunction(() => window.uens.sortie().includes('Cardinalite : 0'));
  await page.click('#relancer');
  await pret(page);
  assert.equal(await page.evaluate(() => window.uens.erreur), '');
  assert.equal(await page.textContent('[role="status"]'), 'Le programme tourne.');
  await page.close();
  serveur.close();
});

// The page's code that the program calls, here the drawing after a screen.
test('an error in the page while the program runs ends the session and says so; a new session starts afresh',
  async () => {
    const { serveur, adresse } = await servir(site);
    const page = await chrome.newPage();
    await page.goto(adresse);
    await pret(page);
    await page.evaluate(() => {
      window.creerElementNS = document.createElementNS;
      document.createElementNS = () => {
        throw new Error('essai');
      };
    });
    await page.click('#console');
    await page.keyboard.type('k\n');
    const { message, erreur, termine } = await etat(page);
    assert.match(erreur, /essai/);
    assert.equal(message, erreur);
    assert.equal(termine, true);
    assert.equal(await page.isVisible('#relancer'), true);
    await page.evaluate(() => {
      document.createElementNS = window.creerElementNS;
    });
    await page.click('#relancer');
    await pret(page);
    assert.equal(await page.evaluate(() => window.uens.erreur), '');
    assert.equal(await page.evaluate(() => window.uens.termine), false);
    await page.click('#console');
    await page.keyboard.type('k\n');
    await page.waitForFunction(() => window.uens.sortie().includes('Cardinalite : 0'));
    await page.close();
    serveur.close();
  });

test('out of memory, the session ends with the console message and status 1, its output kept', async () => {
  const insertions = 'b\n7\n'.repeat(20000);
  const { serveur, adresse } = await servir(sitePetit);
  const page = await chrome.newPage();
  await page.goto(adresse);
  await pret(page);
  await coller(page, insertions);
  assert.equal(await fin(page), 1);
  const avant = await sortie(page);
  const ecrans = avant.split('\n\n TESTS DES ENSEMBLES').length - 1;
  assert.ok(ecrans > 100, `${ecrans} screens before memory ran out`);
  assert.ok(avant.endsWith('\nEntier a inserer : '));
  await page.waitForFunction(() => document.querySelector('#console .xterm-rows').textContent.includes('uens:'));
  const ecran = await page.textContent('#console .xterm-rows');
  assert.match(ecran, /Entier a inserer : uens: memoire insuffisante\s*$/);
  assert.equal(await page.textContent('[role="status"]'), 'Le programme est terminé (statut 1).');
  assert.equal(await page.evaluate(() => window.uens.erreur), '');
  assert.equal(await page.isVisible('#relancer'), true);
  await page.close();
  serveur.close();

  // With room enough, the same commands up to that one write the same bytes,
  // then go on.
  const assez = await servir(site);
  const grande = await chrome.newPage();
  await grande.goto(assez.adresse);
  await pret(grande);
  await coller(grande, `${'b\n7\n'.repeat(ecrans - 1)}b\n`);
  await grande.keyboard.press('Control+D');
  assert.equal(await fin(grande), 0);
  const complete = await sortie(grande);
  assert.ok(complete.startsWith(avant));
  assert.ok(complete.length > avant.length);
  await grande.close();
  assez.serveur.close();
});
