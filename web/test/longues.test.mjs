// Sessions longer than the terminal can take at once, in headless Chromium:
// screens that come to 85 MB, a paste of 10 MB and a line of 16 MB reach
// their end with the console program's bytes, the program paced by the
// terminal; the page keeps the last 64 MiB of the output while it counts
// all of it, and no address to share past 64 MiB of input.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { banc } from './serveur.mjs';
import { pret, fin, choisir, deposerFabrique } from './saisie.mjs';

const b = banc();
const GARDES = 64 * 1024 * 1024;
const ENTIERE_MS = 600000;

// The console's screens, from the first one of a recorded session: its head,
// then the current set, then the menu.
const normale = fs.readFileSync(path.join(process.env.UENS_SESSIONS, 'normale.out'), 'latin1');
const premier = normale.slice(0, normale.indexOf('Choix :') + 'Choix :'.length);
const [tete, menu] = premier.split('[ ]\n');
const ecran = (valeurs) => `${tete}[ ${valeurs.map((v) => `${v} `).join('')}]\n${menu}`;
const infos = (n) => `\nInformations sur l'ensemble courant :\nEnsemble vide : ${n ? 'faux' : 'vrai'}\nCardinalite : ${n}\n`;

async function ouvrir() {
  const page = await b.chrome.newPage();
  page.setDefaultTimeout(ENTIERE_MS);
  await page.goto(b.adresse);
  await pret(page);
  await page.click('#console');
  return page;
}

// Ctrl-D ends the input, once the program has begun to read the file.
async function finDeFichier(page) {
  await page.waitForFunction((n) => window.uens.octets > n, premier.length);
  await page.keyboard.press('Control+D');
  return fin(page);
}

// What the page keeps of the output: its length, its start and its end.
const garde = (page, bout) => page.evaluate((n) => {
  const t = window.uens.sortie();
  return { taille: t.length, debut: t.slice(0, n), fin: t.slice(-n), octets: window.uens.octets };
}, bout);

test('9,000 insertions then k, 85 MB of screens, end with status 0 and the last 64 MiB kept', { timeout: ENTIERE_MS },
  async () => {
    const n = 9000;
    const morceaux = [premier];
    for (let k = 1; k <= n; ++k) morceaux.push(`\nEntier a inserer : ${ecran(Array(k).fill(1))}`);
    morceaux.push(infos(n), ecran(Array(n).fill(1)));
    const attendu = morceaux.join('');
    const page = await ouvrir();
    await choisir(page, Buffer.from(`${'b 1\n'.repeat(n)}k\n`));
    assert.equal(await finDeFichier(page), 0);
    assert.equal(await page.evaluate(() => window.uens.erreur), '');
    const bout = 100000;
    assert.deepEqual(await garde(page, bout), {
      taille: GARDES, debut: attendu.slice(-GARDES, -GARDES + bout), fin: attendu.slice(-bout), octets: attendu.length,
    });
    await page.close();
  });

// Each value typed after 1,000 blanks, so that the paste is long and its
// screens few; each line matters, for a line lost or cut would change what
// a command reads.
test('a paste of 10 MB, 10,000 commands of long lines, reaches the program whole, the console\'s screens for each',
  { timeout: ENTIERE_MS }, async () => {
    const n = 5000;
    const valeur = (k) => 1 + ((k * 7919) % 65000);
    const page = await ouvrir();
    await page.evaluate(({ n: paires, blancs }) => {
      const lignes = [];
      for (let k = 0; k < paires; ++k) {
        const v = 1 + ((k * 7919) % 65000);
        lignes.push(`b\n${blancs}${v}\nc\n${blancs}${v}\n`);
      }
      const donnees = new DataTransfer();
      donnees.setData('text/plain', lignes.join(''));
      document.querySelector('#console textarea').dispatchEvent(
        new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
    }, { n, blancs: ' '.repeat(1000) });
    const morceaux = [premier];
    for (let k = 0; k < n; ++k) {
      morceaux.push(`\nEntier a inserer : ${ecran([valeur(k)])}`, `\nEntier a supprimer : ${ecran([])}`);
    }
    const attendu = morceaux.join('');
    await page.waitForFunction((taille) => window.uens.erreur || window.uens.octets >= taille, attendu.length,
      { polling: 250 });
    assert.equal(await page.evaluate(() => window.uens.erreur), '');
    assert.equal(await page.evaluate(() => window.uens.sortie()), attendu);
    await page.close();
  });

// The page keeps the last 64 MiB of what is sent: past that, no address
// would replay the session, and the page says so rather than give one.
test('past 64 MiB sent, sharing the session gives no address and says why', { timeout: ENTIERE_MS }, async () => {
  const page = await ouvrir();
  await deposerFabrique(page, [['a\n', 1], ['7 ', 32 * 1024 * 1024 + 1], ['-1\n', 1]]);
  await page.waitForFunction((n) => window.uens.octets > n, premier.length);
  await page.click('#partager');
  assert.equal(await page.isVisible('#adresse'), false);
  assert.equal(await page.inputValue('#adresse'), '');
  assert.match(await page.textContent('#etat'), /plus de 64 Mio/);
  await page.close();
});

// The line's echo follows a key, Ctrl-D, whose output the terminal reads out.
test('a line of 16 MiB read as a set ends, its set the same as one value gives, 20 rows of it read out',
  { timeout: ENTIERE_MS }, async () => {
    const page = await ouvrir();
    await deposerFabrique(page, [['a\n', 1], ['7 ', 8 * 1024 * 1024], ['-1\nk\n', 1]]);
    assert.equal(await finDeFichier(page), 0);
    const attendu = `${premier}\nEntrez les entiers de l'ensemble (-1 pour arreter): ${ecran([7])}${infos(1)}${ecran([7])}`;
    assert.deepEqual(await garde(page, attendu.length),
      { taille: attendu.length, debut: attendu, fin: attendu, octets: attendu.length });
    const message = 'Trop de texte pour être lu à mesure : parcourez les lignes du terminal.';
    const lu = await page.textContent('#console .live-region');
    assert.ok(lu.length <= 20 * 80 + message.length, `${lu.length} characters read out`);
    await page.close();
  });
