// Commands typed into the page as a user types them, and what their
// screens print, for the browser tests of the drawing and of the steps.
import { image, sortie } from './saisie.mjs';

// What starts each screen that the program prints after a command.
export const MARQUE = '\n\n TESTS DES ENSEMBLES';

// A new page of banc b (serveur.mjs), at its first prompt, the terminal
// focused; options: those of a browser page.
export async function ouvrir(b, options = {}) {
  const page = await b.chrome.newPage({ viewport: { width: 1360, height: 900 }, ...options });
  await page.goto(b.adresse);
  await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
  await page.click('#console');
  return page;
}

// Types lines (a line end is Enter) and waits for the screens they make,
// and for their drawing.
export async function taper(page, lignes, ecrans = 1) {
  const avant = (await sortie(page)).split(MARQUE).length;
  for (const ligne of lignes.split('\n')) {
    await page.keyboard.type(ligne);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(([n, marque]) => {
    const t = window.uens.sortie();
    return t.split(marque).length >= n && t.endsWith('Choix :');
  }, [avant + ecrans, MARQUE]);
  await image(page);
}

// The current set as the last screen prints it: its values as text.
export async function affiche(page) {
  const t = await sortie(page);
  const debut = t.lastIndexOf('Ensemble courant :\n[ ') + 'Ensemble courant :\n[ '.length;
  const valeurs = t.slice(debut, t.indexOf(']', debut)).trim();
  return valeurs === '' ? [] : valeurs.split(/\s+/);
}
