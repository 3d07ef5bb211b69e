// Takes the README's screenshot of the page after a short session:
//   node test/capture.mjs SITE_DIR OUTPUT.png
import { servir, navigateur } from './serveur.mjs';

const [site, fichier] = process.argv.slice(2);
const { serveur, adresse } = await servir(site);
const chrome = await navigateur();
const page = await chrome.newPage({ viewport: { width: 1360, height: 860 } });
await page.goto(adresse);
await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
await page.click('#console');
for (const ligne of ['a', '1 2 3 4 5 -1', 'c', '3', 'e', '7 8 -1']) {
  await page.keyboard.type(ligne);
  await page.keyboard.press('Enter');
}
await page.waitForFunction(() => window.uens.sortie().split('TESTS DES ENSEMBLES').length === 5);
await page.screenshot({ path: fichier });
await chrome.close();
serveur.close();
