// The video of a command's steps in headless Chromium: one press saves a
// WebM file whose duration the browser reads, a step's time at the speed
// chosen for each step and the ring after; the page is back at the step
// it showed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { banc } from './serveur.mjs';
import { pret, image } from './saisie.mjs';
import { taper } from './commandes.mjs';

const b = banc();

// What the browser reads of a video file: its duration (a file without one
// is read to its end first) and its picture's size.
const lireVideo = (page, octets) => page.evaluate(async (contenu) => {
  const v = document.createElement('video');
  v.muted = true;
  v.src = URL.createObjectURL(new Blob([new Uint8Array(contenu)], { type: 'video/webm' }));
  await new Promise((r, e) => {
    v.onloadedmetadata = r;
    v.onerror = () => e(new Error(`not a video: ${v.error?.message}`));
  });
  if (v.duration === Infinity) {
    v.currentTime = 1e9;
    await new Promise((r) => {
      v.ondurationchange = r;
    });
  }
  return { duree: v.duration, largeur: v.videoWidth, hauteur: v.videoHeight };
}, [...octets]);

test('one press saves the steps as a WebM video whose duration the browser reads', async () => {
  const contexte = await b.chrome.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  const page = await contexte.newPage();
  await page.goto(b.adresse);
  await pret(page);
  await page.click('#console');
  assert.equal(await page.isDisabled('[data-animation]'), true, 'no steps on the first screen');
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const n = await page.evaluate(() => window.uens.pas().length);
  await page.evaluate(() => window.uens.allerAuPas(3));
  await page.selectOption('#pas-vitesse', '100');
  await image(page);
  const [fichier] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), page.click('[data-animation]')]);
  assert.match(fichier.suggestedFilename(), /^pas-ecran-3\.webm$/);
  const octets = fs.readFileSync(await fichier.path());
  assert.deepEqual([...octets.subarray(0, 4)], [0x1a, 0x45, 0xdf, 0xa3], 'an EBML file');
  assert.ok(octets.subarray(0, 64).includes(Buffer.from('webm')), 'of the WebM doc type');
  const { duree, largeur, hauteur } = await lireVideo(page, octets);
  // A step each 0.1 s from the ring before to the ring after, the last
  // frame's own time not counted; the browser's timers may only add to that.
  assert.ok(duree >= 0.9 * n * 0.1 && duree < 4 * (n + 1) * 0.1, `${duree} s for ${n} steps`);
  assert.ok(largeur > 100 && hauteur > 100, `${largeur} × ${hauteur}`);
  await image(page);
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), 3);
  assert.equal(await page.textContent('[data-animation]'), 'Vidéo des pas (WebM)');
  await contexte.close();
});

test('while the video records, the step controls are off; stopped, they come back', async () => {
  const contexte = await b.chrome.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  const page = await contexte.newPage();
  await page.goto(b.adresse);
  await pret(page);
  await page.click('#console');
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  await page.evaluate(() => window.uens.allerAuPas(2));
  await page.selectOption('#pas-vitesse', '2000');
  const commandes = ['#pas-debut', '#pas-precedent', '#pas-lecture', '#pas-suivant', '#pas-fin', '#pas-vitesse', '[data-lectures]'];
  const eteintes = () => page.evaluate((l) => l.filter((s) => document.querySelector(s).disabled), commandes);
  await page.click('[data-animation]');
  await page.waitForFunction(() => /^Arrêter la vidéo \(pas 1 /.test(document.querySelector('[data-animation]').textContent));
  assert.deepEqual(await eteintes(), commandes);
  const [fichier] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), page.click('[data-animation]')]);
  assert.ok(fs.statSync(await fichier.path()).size > 0);
  await image(page);
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), 2);
  assert.deepEqual(await eteintes(), []);
  await contexte.close();
});
