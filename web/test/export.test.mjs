// The drawing saved as a file, taken out of the page: the SVG rendered by
// Debian's own renderer (rsvg-convert, from librsvg2-bin) and by Chromium
// draws the same light picture, its boxes, values, links and legend, from a
// light page as from a dark one; the PNG is that picture.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { banc } from './serveur.mjs';
import { pret, image } from './saisie.mjs';

const b = banc();

async function ouvrir(colorScheme) {
  const contexte = await b.chrome.newContext({ colorScheme, acceptDownloads: true, viewport: { width: 1280, height: 800 } });
  const page = await contexte.newPage();
  await page.goto(b.adresse);
  await pret(page);
  await page.click('#console');
  return { page, contexte };
}

async function commande(page, lignes) {
  const avant = await page.evaluate(() => window.uens.sortie().length);
  await page.keyboard.type(`${lignes}\n`);
  await page.waitForFunction((n) => window.uens.sortie().length > n && window.uens.sortie().endsWith('Choix :'), avant);
  await image(page);
}

async function telecharger(page, bouton) {
  const [fichier] = await Promise.all([page.waitForEvent('download'), page.click(bouton)]);
  return { nom: fichier.suggestedFilename(), octets: fs.readFileSync(await fichier.path()) };
}

// The drawing's colours, light palette, and how many pixels of each a
// picture holds; a picture's pixels, in the browser from PNG bytes or an
// SVG text at its own size.
const COULEURS = { fond: [255, 255, 255], boite: [255, 251, 230], encre: [26, 26, 26], prec: [164, 40, 27],
  suiv: [31, 95, 158], tete: [27, 94, 32] };

function compter(page, source, type) {
  return page.evaluate(async ({ source, type, couleurs }) => {
    const img = new Image();
    img.src = `data:${type};base64,${source}`;
    await img.decode();
    const toile = document.createElement('canvas');
    [toile.width, toile.height] = [img.naturalWidth, img.naturalHeight];
    const ctx = toile.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const { data } = ctx.getImageData(0, 0, toile.width, toile.height);
    const comptes = Object.fromEntries(Object.keys(couleurs).map((c) => [c, 0]));
    let clarte = 0;
    for (let k = 0; k < data.length; k += 4) {
      clarte += (data[k] + data[k + 1] + data[k + 2]) / 3;
      for (const [nom, [r, g, v]] of Object.entries(couleurs)) {
        if (Math.abs(data[k] - r) + Math.abs(data[k + 1] - g) + Math.abs(data[k + 2] - v) < 40) ++comptes[nom];
      }
    }
    return { largeur: toile.width, hauteur: toile.height, clarte: clarte / (data.length / 4), comptes };
  }, { source: source.toString('base64'), type, couleurs: COULEURS });
}

function rsvg(octets) {
  const dossier = fs.mkdtempSync(path.join(os.tmpdir(), 'uens-export-'));
  const [svg, png] = [path.join(dossier, 'dessin.svg'), path.join(dossier, 'dessin.png')];
  fs.writeFileSync(svg, octets);
  execFileSync('rsvg-convert', ['-o', png, svg], { timeout: 30000 });
  const rendu = fs.readFileSync(png);
  fs.rmSync(dossier, { recursive: true });
  return rendu;
}

for (const schema of ['light', 'dark']) {
  test(`the SVG saved from a ${schema} page stands alone: rsvg-convert and Chromium draw it the same, light`, async () => {
    const { page, contexte } = await ouvrir(schema);
    await commande(page, 'a\n3 1 2 -1');
    await commande(page, 'e\n4 5 -1');
    const { nom, octets } = await telecharger(page, '#enregistrer');
    assert.match(nom, /^anneau-ecran-3\.svg$/);
    const texte = octets.toString('utf8');
    assert.doesNotMatch(texte, /var\(|@media|prefers-color-scheme/);
    const valeurs = [...texte.matchAll(/class="maillon[^"]*" data-val="(\d+)"/g)].map((m) => m[1]);
    assert.deepEqual(valeurs.slice(0, 2), ['4', '5'], 'the second set first');
    assert.deepEqual(valeurs.slice(2).sort(), ['1', '2', '3', '4', '5']);
    for (const mots of ['prec : en tirets', 'suiv : en trait plein', 'Le second ensemble']) assert.ok(texte.includes(mots), mots);
    const deRsvg = await compter(page, rsvg(octets), 'image/png');
    const deChromium = await compter(page, octets, 'image/svg+xml');
    assert.deepEqual([deRsvg.largeur, deRsvg.hauteur], [deChromium.largeur, deChromium.hauteur]);
    for (const rendu of [deRsvg, deChromium]) {
      assert.ok(rendu.clarte > 220, `a dark picture: ${rendu.clarte}`);
      assert.ok(rendu.comptes.boite > 7 * 40 * 20, `boxes not drawn: ${JSON.stringify(rendu.comptes)}`);
      for (const c of ['encre', 'prec', 'suiv', 'tete']) assert.ok(rendu.comptes[c] > 100, `${c}: ${JSON.stringify(rendu.comptes)}`);
    }
    // The two smooth a text's edges differently: its solid pixels may count
    // half as many.
    for (const [c, n] of Object.entries(deChromium.comptes)) {
      const rapport = deRsvg.comptes[c] / n;
      const [bas, haut] = c === 'encre' ? [0.4, 2.5] : [0.7, 1.4];
      assert.ok(rapport > bas && rapport < haut, `${c}: ${deRsvg.comptes[c]} pixels from rsvg-convert, ${n} from Chromium`);
    }
    await contexte.close();
  });
}

test('the PNG saved is the same picture, twice as large, light from a dark page', async () => {
  const { page, contexte } = await ouvrir('dark');
  await commande(page, 'a\n3 1 2 -1');
  const svg = await telecharger(page, '#enregistrer');
  const png = await telecharger(page, '#enregistrer-png');
  assert.match(png.nom, /^anneau-ecran-2\.png$/);
  assert.deepEqual([...png.octets.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const deSvg = await compter(page, svg.octets, 'image/svg+xml');
  const dePng = await compter(page, png.octets, 'image/png');
  assert.deepEqual([dePng.largeur, dePng.hauteur], [2 * deSvg.largeur, 2 * deSvg.hauteur]);
  assert.ok(dePng.clarte > 220, `a dark picture: ${dePng.clarte}`);
  // Areas scale with the square of the size; thin lines and texts, less
  // blurred when larger, are only to be there.
  for (const c of ['fond', 'boite']) {
    const rapport = dePng.comptes[c] / (4 * deSvg.comptes[c]);
    assert.ok(rapport > 0.8 && rapport < 1.25, `${c}: ${dePng.comptes[c]} pixels, ${deSvg.comptes[c]} at half the size`);
  }
  for (const c of ['encre', 'prec', 'suiv', 'tete']) assert.ok(dePng.comptes[c] > deSvg.comptes[c], c);
  await contexte.close();
});
