// Times a long session pasted into the page, from the paste until the
// terminal shows the program's end, best of a few runs:
//   node test/mesure.mjs SITE_DIR [REPETITIONS] [RUNS]
// The session repeats a round of the thirteen commands REPETITIONS times.
import { servir, navigateur } from './serveur.mjs';
import { pret, fin, ecoulee, coller } from './saisie.mjs';

const [site, repetitions = '1000', essais = '5'] = process.argv.slice(2);
const tour = 'i\nb\n7\nc\n7\nk\ne\n1 2 3 -1\nf\n3 4 -1\ng\n4 -1\nj\nl\n5 -1\nm\n5 -1\nd\n9\nh\na\n8 9 -1\n';
const entree = tour.repeat(Number(repetitions));
const { serveur, adresse } = await servir(site);
const chrome = await navigateur();
let meilleur = Infinity;
for (let i = 0; i < Number(essais); ++i) {
  const page = await chrome.newPage();
  await page.goto(adresse);
  await pret(page);
  await page.click('#console');
  const debut = performance.now();
  await coller(page, entree);
  await page.keyboard.press('Control+D');
  await fin(page);
  await ecoulee(page);
  meilleur = Math.min(meilleur, performance.now() - debut);
  await page.close();
}
console.log(`${Number(repetitions) * 13} commands, ${entree.length} bytes: ${meilleur.toFixed(0)} ms`);
await chrome.close();
serveur.close();
