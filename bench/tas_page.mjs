// The page's JavaScript heap after long sessions, each figure taken after a
// collection forced through the DevTools protocol, in headless Chromium:
//   node bench/tas_page.mjs SITE_DIR [CASE...]
// CASE is one of ecrans, collages, ligne, collage, sessions (all by default):
// 9,000 x `b 1` then k, loaded as a file; 16 pastes of 1,495 commands each;
// one pasted line of 60 MiB; a paste of 50 MB of short lines; 300 new
// sessions. Each figure is printed with its ratio to the heap of the same
// page at its first prompt, or to its bound; the paste's also while it
// waits. MO sets the paste's megabytes. The page and the test tools come
// from web/.
import { servir, navigateur } from '../web/test/serveur.mjs';
import { pret, fin, ecoulee, coller, choisir } from '../web/test/saisie.mjs';

const [site, ...choisis] = process.argv.slice(2);
const MIO = 1024 * 1024;
const LIMITE_MS = 900000;
const TOUR = 'i\nb\n7\nc\n7\nk\ne\n1 2 3 -1\nf\n3 4 -1\ng\n4 -1\nj\nl\n5 -1\nm\n5 -1\nd\n9\nh\na\n8 9 -1\n';
const COMMANDES_TOUR = 13;
const mio = (octets) => `${(octets / MIO).toFixed(1)} MiB`;

// The heap in use once a collection has run: the JavaScript objects, and
// apart the array buffers' contents, which live outside it.
async function tas(cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize, backingStorageSize = 0 } = await cdp.send('Runtime.getHeapUsage');
  return { js: usedSize, tampons: backingStorageSize };
}

// A page at its first prompt, its DevTools session and its heap then.
async function ouvrir(chrome, adresse) {
  const page = await chrome.newPage();
  page.setDefaultTimeout(LIMITE_MS);
  await page.goto(adresse);
  await pret(page);
  await page.click('#console');
  const cdp = await page.context().newCDPSession(page);
  return { page, cdp, depart: await tas(cdp) };
}

function dire(nom, mesure, depart, borne) {
  const au = (x) => (x / depart.js).toFixed(2);
  console.log(`${nom}: heap ${mio(mesure.js)} (${au(mesure.js)} x the first prompt's ${mio(depart.js)}`
    + `${borne ? `, ${(mesure.js / (borne * MIO)).toFixed(2)} x ${borne} MiB` : ''}),`
    + ` array buffers ${mio(mesure.tampons)}`);
}

// Resolves once the history counts n screens and the terminal shows them.
async function ecrans(page, n) {
  await page.waitForFunction((k) => window.uens.erreur
    || document.getElementById('ecran-numero').textContent.endsWith(` sur ${k}`), n, { polling: 200 });
  await ecoulee(page);
}

// A paste made in the page, as the clipboard hands it over: morceaux is a
// list of [text, times], so that a paste of any size costs the protocol nothing.
async function collerFabrique(page, morceaux) {
  await page.evaluate((m) => {
    const donnees = new DataTransfer();
    donnees.setData('text/plain', m.map(([texte, fois]) => texte.repeat(fois)).join(''));
    document.querySelector('#console textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
  }, morceaux);
}

const cas = {
  async ecrans(chrome, adresse) {
    const { page, cdp, depart } = await ouvrir(chrome, adresse);
    await choisir(page, Buffer.from(`${'b 1\n'.repeat(9000)}k\n`));
    await ecrans(page, 9002);
    dire('9,000 x b 1, then k', await tas(cdp), depart, 48);
    await page.close();
  },

  async collages(chrome, adresse) {
    const { page, cdp, depart } = await ouvrir(chrome, adresse);
    const tours = 115;
    const mesures = [];
    for (let k = 1; k <= 16; ++k) {
      await coller(page, TOUR.repeat(tours));
      await ecrans(page, 1 + k * tours * COMMANDES_TOUR);
      mesures.push(await tas(cdp));
    }
    const croissance = mesures[15].js - mesures[3].js;
    console.log(`16 pastes of ${tours * COMMANDES_TOUR} commands: heap after each ${mesures.map((m) => (m.js / MIO)
      .toFixed(1)).join(' ')} MiB; from the 4th to the 16th ${mio(croissance)} (${(croissance / MIO).toFixed(2)} x 1 MiB),`
      + ` the 16th ${(mesures[15].js / depart.js).toFixed(2)} x the first prompt's ${mio(depart.js)}`);
    await page.close();
  },

  async ligne(chrome, adresse) {
    const { page, cdp, depart } = await ouvrir(chrome, adresse);
    await collerFabrique(page, [['a\n', 1], ['7 ', 30 * MIO], ['-1\nk\n', 1]]);
    await ecrans(page, 3);
    dire('one pasted line of 60 MiB', await tas(cdp), depart, 40);
    await page.close();
  },

  async collage(chrome, adresse) {
    const mo = Number(process.env.MO ?? 50);
    const ligne = `${'7 '.repeat(15)}7\n`;
    const lignes = Math.round((mo * 1e6) / ligne.length);
    const { page, cdp, depart } = await ouvrir(chrome, adresse);
    await collerFabrique(page, [['a\n', 1], [ligne, lignes], ['-1\nk\n', 1]]);
    const attente = await tas(cdp);
    const octets = lignes * ligne.length;
    console.log(`a paste of ${mo} MB, while it waits: heap ${mio(attente.js)},`
      + ` ${((attente.js - depart.js) / octets).toFixed(2)} bytes of heap a byte pasted`);
    await ecrans(page, 3);
    dire(`a paste of ${mo} MB, ${lignes} lines of ${ligne.length} bytes, once answered`, await tas(cdp), depart, 40);
    await page.close();
  },

  async sessions(chrome, adresse) {
    const { page, cdp, depart } = await ouvrir(chrome, adresse);
    const navigateurCdp = await chrome.newBrowserCDPSession();
    // The renderer's resident memory, from its process's status.
    const { readFile } = await import('node:fs/promises');
    const residente = async () => {
      const { processInfo } = await navigateurCdp.send('SystemInfo.getProcessInfo');
      let total = 0;
      for (const p of processInfo.filter((q) => q.type === 'renderer')) {
        const statut = await readFile(`/proc/${p.id}/status`, 'utf8').catch(() => '');
        total += Number(/VmRSS:\s+(\d+)/.exec(statut)?.[1] ?? 0) * 1024;
      }
      return total;
    };
    const mesurer = async () => ({ ...(await tas(cdp)), rss: await residente(),
      noeuds: (await cdp.send('Memory.getDOMCounters')).nodes });
    const nouvelle = async () => {
      await page.keyboard.type('q');
      await page.keyboard.press('Enter');
      await fin(page);
      await page.click('#relancer');
      await pret(page);
      await page.click('#console');
    };
    for (let k = 0; k < 5; ++k) await nouvelle();
    const apres5 = await mesurer();
    for (let k = 5; k < 300; ++k) await nouvelle();
    const apres300 = await mesurer();
    const d = (champ) => apres300[champ] - apres5[champ];
    console.log(`300 new sessions: from the 5th to the 300th, heap ${mio(apres5.js)} to ${mio(apres300.js)}`
      + ` (${(apres300.js / apres5.js).toFixed(2)} x; the first prompt's ${mio(depart.js)}),`
      + ` renderer resident ${mio(apres5.rss)} to ${mio(apres300.rss)} (${(apres300.rss / apres5.rss).toFixed(2)} x,`
      + ` ${mio(d('rss') / 295)} a session), DOM nodes ${apres5.noeuds} to ${apres300.noeuds}`);
    await page.close();
  },
};

const { serveur, adresse } = await servir(site);
const chrome = await navigateur();
for (const nom of choisis.length ? choisis : Object.keys(cas)) {
  try {
    await cas[nom](chrome, adresse);
  } catch (e) {
    console.log(`${nom}: failed: ${e.message.split('\n')[0]}`);
  }
}
await chrome.close();
serveur.close();
