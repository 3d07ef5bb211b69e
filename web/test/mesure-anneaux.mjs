// Times a long paste on a small ring and on a large one, from the paste
// until the terminal shows the program's end, best of a few runs, and with
// --profil says where the time goes, script by script:
//   node test/mesure-anneaux.mjs SITE_DIR [COMMANDS] [RUNS] [--profil]
// Each run builds its ring (5 nodes, or 199 that b makes 200, short of the
// compact form), then pastes COMMANDS commands
// that leave it as it is: b and c of a value not held, d and k.
import path from 'node:path';
import { servir, navigateur } from './serveur.mjs';
import { pret, fin, ecoulee, coller } from './saisie.mjs';

const options = process.argv.slice(2);
const profil = options.includes('--profil');
const [site, commandes = '2000', essais = '3'] = options.filter((o) => o !== '--profil');
const tour = 'b\n60000\nc\n60000\nd\n9\nk\n';
const anneaux = {
  5: 'a\n1 2 3 4 5 -1\n',
  200: `i\n${[...Array(149).keys()].map((k) => `b\n${1000 + k}\n`).join('')}`,
};

// Self time by script (or by what the engine does apart), in ms.
function parScript(p) {
  const noeuds = new Map(p.nodes.map((n) => [n.id, n.callFrame]));
  const temps = new Map();
  p.samples.forEach((id, k) => {
    const { url, functionName } = noeuds.get(id);
    const nom = url ? (url.startsWith('wasm') ? 'uens.wasm' : path.basename(new URL(url).pathname)) : functionName;
    temps.set(nom, (temps.get(nom) ?? 0) + p.timeDeltas[k] / 1000);
  });
  return [...temps].sort((a, b) => b[1] - a[1]).filter(([, ms]) => ms >= 1);
}

async function courir(chrome, adresse, anneau) {
  const page = await chrome.newPage();
  await page.goto(adresse);
  await pret(page);
  await page.click('#console');
  await coller(page, anneau);
  await page.waitForFunction(() => window.uens.sortie().endsWith('Choix :'));
  await page.waitForTimeout(300);  // the ring's own screens drawn
  const cdp = profil ? await page.context().newCDPSession(page) : null;
  await cdp?.send('Profiler.enable');
  await cdp?.send('Profiler.start');
  const debut = performance.now();
  await coller(page, tour.repeat(Number(commandes) / 4));
  await page.keyboard.press('Control+D');
  await fin(page);
  await ecoulee(page);
  const ms = performance.now() - debut;
  const repartition = cdp ? parScript((await cdp.send('Profiler.stop')).profile) : [];
  await page.close();
  return { ms, repartition };
}

const { serveur, adresse } = await servir(site);
const chrome = await navigateur();
const meilleurs = {};
for (const [taille, anneau] of Object.entries(anneaux)) {
  let meilleur = { ms: Infinity };
  for (let i = 0; i < Number(essais); ++i) {
    const r = await courir(chrome, adresse, anneau);
    if (r.ms < meilleur.ms) meilleur = r;
  }
  meilleurs[taille] = meilleur.ms;
  console.log(`${commandes} commands on a ${taille}-node ring: ${meilleur.ms.toFixed(0)} ms`);
  for (const [nom, ms] of meilleur.repartition) console.log(`  ${nom.padEnd(24)} ${ms.toFixed(0)} ms`);
}
console.log(`ratio: ${(meilleurs[200] / meilleurs[5]).toFixed(2)}`);
await chrome.close();
serveur.close();
