// Times the sessions that outrun the terminal, each loaded as a file, from
// the load to the program's end, one run each:
//   node test/mesure-longs.mjs SITE_DIR [MEGABYTES...]
// First 9,000 insertions then k, whose screens come to 85 MB, with the peak
// of the JavaScript heap, sampled; then, for each size given (16 and 60 by
// default), one line of that many megabytes that the program reads as a set.
import { servir, navigateur } from './serveur.mjs';
import { pret, choisir, deposerFabrique } from './saisie.mjs';

const [site, ...tailles] = process.argv.slice(2);
const MIO = 1024 * 1024;
const PERIODE_MS = 100;
const LIMITE_MS = 600000;
const PREMIER_ECRAN = 478;  // bytes

// The heap's peak, read every PERIODE_MS until arreter() is called.
async function surveiller(page) {
  const cdp = await page.context().newCDPSession(page);
  let pic = 0;
  let actif = true;
  const boucle = (async () => {
    while (actif) {
      const { usedSize } = await cdp.send('Runtime.getHeapUsage');
      pic = Math.max(pic, usedSize);
      await new Promise((r) => {
        setTimeout(r, PERIODE_MS);
      });
    }
  })();
  return async () => {
    actif = false;
    await boucle;
    return pic;
  };
}

// Resolves to how the session ended and how long it took from debut.
async function issue(page, debut) {
  await page.waitForFunction(() => window.uens.termine || window.uens.erreur, null, { timeout: LIMITE_MS });
  const duree = performance.now() - debut;
  const { statut, erreur, octets } = await page.evaluate(() => ({ ...window.uens }));
  return `${(duree / 1000).toFixed(2)} s, ${erreur ? `failed: ${erreur}` : `status ${statut}`}, ${octets ?? '?'} bytes out`;
}

async function mesurer(chrome, nom, donner) {
  const page = await chrome.newPage();
  await page.goto(adresse);
  await pret(page);
  await page.click('#console');
  const arreter = await surveiller(page);
  const debut = performance.now();
  await donner(page);
  // The end of input, once the program has begun to read the file.
  await page.waitForFunction((n) => window.uens.erreur || (window.uens.octets ?? window.uens.sortie().length) > n,
    PREMIER_ECRAN, { timeout: LIMITE_MS, polling: 250 });
  await page.keyboard.press('Control+D');
  const resultat = await issue(page, debut).catch((e) => `did not end: ${e.message.split('\n')[0]}`);
  const pic = await arreter();
  console.log(`${nom}: ${resultat}, JS heap peak ${(pic / MIO).toFixed(0)} MiB`);
  await page.close();
}

const { serveur, adresse } = await servir(site);
const chrome = await navigateur();
await mesurer(chrome, '9,000 x b 1, then k', (page) => choisir(page, Buffer.from(`${'b 1\n'.repeat(9000)}k\n`)));
for (const mo of tailles.length ? tailles.map(Number) : [16, 60]) {
  const ligne = [['a\n', 1], ['7 ', (mo * MIO) / 2], ['-1\nk\n', 1]];
  await mesurer(chrome, `a line of ${mo} MiB`, (page) => deposerFabrique(page, ligne));
}
await chrome.close();
serveur.close();
