// Takes the README's screenshot of the page, capture.png, after a short
// session, halfway through the last command's steps so that the picture
// shows the step control and a link being written:
//   node test/capture.mjs SITE_DIR OUTPUT.png
import { pathToFileURL } from 'node:url';
import { servir, navigateur } from './serveur.mjs';
import { ecoulee } from './saisie.mjs';
import { ouvrir, taper } from './commandes.mjs';

// The window that the picture is taken of, and so the picture's size.
export const VUE = { width: 1360, height: 860 };

// Saves the page of the site in folder site as the PNG file fichier.
export async function capturer(site, fichier) {
  const { serveur, adresse } = await servir(site);
  const chrome = await navigateur();
  try {
    const page = await ouvrir({ chrome, adresse }, { viewport: VUE });
    await taper(page, 'a\n1 2 3 4 5 -1');
    await taper(page, 'c\n3');
    await taper(page, 'b\n9');
    const total = await page.evaluate(() => window.uens.pas().length);
    if (!(await page.evaluate((k) => window.uens.allerAuPas(k), Math.ceil(total / 2)))) {
      throw new Error(`the steps of b are not drawn (${total} of them)`);
    }
    await ecoulee(page);
    await page.screenshot({ path: fichier });
  } finally {
    await chrome.close();
    serveur.close();
  }
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [site, fichier] = process.argv.slice(2);
  if (!site || !fichier) {
    console.error('usage: node test/capture.mjs SITE_DIR OUTPUT.png');
    process.exit(2);
  }
  await capturer(site, fichier);
}
