// The history of a session's screens in headless Chromium, on rings too
// long to draw in full, whose screens keep only what their drawing shows:
// each past screen, stepped back to, is drawn again as it was drawn when it
// was the current one, its sentence, its second set and what is said of its
// command's steps too, once they are forgotten.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { banc } from './serveur.mjs';
import { coller, image } from './saisie.mjs';
import { ouvrir, taper } from './commandes.mjs';

const b = banc();

// What the panel shows of a screen, but the marks of a past one.
const vu = (page) => page.evaluate(() => ({
  anneau: document.getElementById('anneau').innerHTML,
  operande: document.getElementById('figure-operande').hidden ? null : document.getElementById('operande').innerHTML,
  resume: document.getElementById('resume').textContent,
  pas: `${document.getElementById('pas-phrase').textContent} ${document.getElementById('pas-groupe').textContent}`,
}));

// Each command after the ring has 204 nodes, and what it does to it.
const commandes = [
  { nom: 'a head added, 205 nodes', lignes: 'b 7' },
  { nom: 'a node taken after the head, 204', lignes: 'c 1' },
  { nom: 'a union with a second set, a new ring of 206', lignes: 'e\n5 6 -1' },
  { nom: 'the head taken, 205', lignes: 'c 6' },
  { nom: 'an intersection, a new ring of 2 after one of 205', lignes: 'f\n5 7 -1' },
  { nom: 'a head added to the short ring', lignes: 'b 3' },
  { nom: 'the empty set', lignes: 'h' },
];

test('past screens of rings past 200 nodes are drawn again as they were drawn', { timeout: 120000 }, async () => {
  const page = await ouvrir(b);
  await coller(page, 'b 1\n'.repeat(204));
  await page.waitForFunction(() => document.getElementById('ecran-numero').textContent === 'Écran 205 sur 205');
  const courants = [];
  for (const { lignes } of commandes) {
    await taper(page, lignes);
    courants.push(await vu(page));
  }
  assert.ok(courants[0].resume.includes('205'), courants[0].resume);
  assert.ok(courants[1].resume.includes('Maillon retiré : 1'), courants[1].resume);
  assert.notEqual(courants[2].operande, null);
  assert.ok(courants[4].pas.includes('pas'), courants[4].pas);
  // Screens enough after them that their command's steps are forgotten.
  await coller(page, 'd\n9\n'.repeat(20));
  const total = 205 + commandes.length + 20;
  await page.waitForFunction((n) => document.getElementById('ecran-numero').textContent === `Écran ${n} sur ${n}`,
    total);
  for (let k = 0; k < 20; ++k) await page.click('#ecran-precedent');
  for (let k = commandes.length - 1; k >= 0; --k) {
    await image(page);
    assert.deepEqual(await vu(page), courants[k], commandes[k].nom);
    await page.click('#ecran-precedent');
  }
  await page.close();
});
