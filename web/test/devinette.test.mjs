// The guessing game in headless Chromium: before each write into a node the
// page asks which node it goes into; a click on the right node and one on a
// wrong node are said "juste" and "faux", each shows the step, and the
// score counts both; the list answers as a click does; played, the steps
// stop at each question.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { banc } from './serveur.mjs';
import { image } from './saisie.mjs';
import { ouvrir as ouvrirPage, taper } from './commandes.mjs';

const b = banc();
const ouvrir = () => ouvrirPage(b, { viewport: { width: 1280, height: 800 } });
const ECRITURES = ['prec', 'suiv', 'val'];

// The steps k before which a write goes into a node drawn at step k, and
// the node it goes into; the steps left at their end.
const questions = (page) => page.evaluate((champs) => {
  const pas = window.uens.pas();
  const trouvees = [];
  for (let k = 0; k < pas.length; ++k) {
    if (!champs.includes(pas[k].champ)) continue;
    window.uens.allerAuPas(k);
    if (document.querySelector(`svg[data-anneau] .maillon[data-adresse="${pas[k].adresse}"]`)) {
      trouvees.push({ k, adresse: pas[k].adresse });
    }
  }
  window.uens.allerAuPas(pas.length);  // back to the end, where a command's steps stand
  return trouvees;
}, ECRITURES);

// A node drawn at the step shown other than the one at adresse.
const autre = (page, adresse) => page.$$eval('svg[data-anneau] .maillon[data-adresse]', (n, a) =>
  n.map((x) => Number(x.dataset.adresse)).find((x) => x !== a), adresse);

async function cliquer(page, adresse) {
  await page.click(`svg[data-anneau] .maillon[data-adresse="${adresse}"]`);
}

test('a right and a wrong guess are said, each shows its step, and the score counts both', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const q = await questions(page);
  assert.ok(q.length >= 3, JSON.stringify(q));
  await page.click('[data-devinette]');
  assert.equal(await page.getAttribute('[data-devinette]', 'aria-pressed'), 'true');
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), 0, 'the game starts at the first step');
  assert.equal(await page.textContent('[data-score]'), '0 juste sur 0');
  // A click on a node while no write comes next is no guess.
  const sansQuestion = [...Array(q.at(-1).k).keys()].find((k) => !q.some((x) => x.k === k));
  if (sansQuestion !== undefined) {
    await page.evaluate((k) => window.uens.allerAuPas(k), sansQuestion);
    await image(page);
    await image(page);
    const n = await autre(page, -1);
    if (n !== undefined) await cliquer(page, n);
    assert.equal(await page.textContent('[data-score]'), '0 juste sur 0');
    assert.equal(await page.evaluate(() => window.uens.pasCourant()), sansQuestion);
  }
  const cas = [{ q: q[0], juste: true, score: '1 juste sur 1' }, { q: q[1], juste: false, score: '1 juste sur 2' },
    { q: q[2], juste: true, score: '2 juste sur 3' }];
  for (const c of cas) {
    await page.evaluate((k) => window.uens.allerAuPas(k), c.q.k);
    await image(page);
    await image(page);
    assert.match(await page.textContent('#devinette-question'), /Dans quel maillon/);
    await cliquer(page, c.juste ? c.q.adresse : await autre(page, c.q.adresse));
    assert.equal(await page.textContent('[data-devinette-resultat]'), c.juste ? 'juste' : 'faux');
    assert.equal(await page.textContent('[data-score]'), c.score);
    assert.equal(await page.evaluate(() => window.uens.pasCourant()), c.q.k + 1, 'the step is shown');
  }
  // The next command starts its own score.
  await page.click('#console .xterm-screen');
  await taper(page, 'b\n8');
  await image(page);
  assert.equal(await page.textContent('[data-score]'), '0 juste sur 0');
  await page.close();
});

test('the list of nodes answers as a click does, from the keyboard', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n4 5 -1');
  await taper(page, 'b\n6');
  const [premiere] = await questions(page);
  await page.click('[data-devinette]');
  await page.evaluate((k) => window.uens.allerAuPas(k), premiere.k);
  await image(page);
  await image(page);
  await page.selectOption('#devinette-choix', String(premiere.adresse));
  await page.focus('#devinette-repondre');
  await page.keyboard.press('Enter');
  assert.equal(await page.textContent('[data-devinette-resultat]'), 'juste');
  assert.equal(await page.textContent('[data-score]'), '1 juste sur 1');
  await page.close();
});

test('played, the steps stop before each write until it is guessed', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 -1');
  await taper(page, 'b\n7');
  const q = await questions(page);
  await page.click('[data-devinette]');
  await page.selectOption('#pas-vitesse', '100');
  await page.click('#pas-lecture');
  await page.waitForFunction(() => document.getElementById('pas-lecture').getAttribute('aria-pressed') === 'false');
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), q[0].k);
  await image(page);
  await image(page);
  await cliquer(page, q[0].adresse);
  assert.equal(await page.textContent('[data-devinette-resultat]'), 'juste');
  // The guess plays on, to the next question.
  await page.waitForFunction(() => document.getElementById('pas-lecture').getAttribute('aria-pressed') === 'false'
    && window.uens.pasCourant() > 0, null, { timeout: 5000 });
  await page.waitForFunction((k) => window.uens.pasCourant() === k, q[1].k, { timeout: 5000 });
  await page.close();
});

test('the result names the step it answers; played at a question, the page says it waits for the answer', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 -1');
  await taper(page, 'b\n7');
  const q = await questions(page);
  await page.click('[data-devinette]');
  await page.evaluate((k) => window.uens.allerAuPas(k), q[0].k);
  await image(page);
  assert.equal(await page.textContent('#devinette-attente'), '');
  await page.click('#pas-lecture');
  await image(page);
  await image(page);
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), q[0].k);
  assert.match(await page.textContent('#devinette-attente'), /attendent votre réponse/);
  await page.selectOption('#pas-vitesse', '2000');
  await cliquer(page, q[0].adresse);
  assert.equal(await page.textContent('[data-devinette-resultat]'), 'juste');
  assert.match(await page.textContent('#devinette-pour'), new RegExp(`^Réponse au pas ${q[0].k + 1} \\(`));
  assert.ok(await page.evaluate(() => window.uens.pasCourant()) > q[0].k);
  await page.close();
});

test('a click made at once after the step is shown is a guess too, and a node of another write is wrong', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 -1');
  await page.click('[data-devinette]');
  await page.click('#console .xterm-screen');
  await taper(page, 'b\n6');
  const q = await questions(page);
  const suivante = q.find((x, i) => i > 0 && x.adresse !== q[0].adresse);
  const dits = await page.evaluate(([a, b]) => [a, b].map(({ k, clic }) => {
    window.uens.allerAuPas(k);
    document.querySelector(`svg[data-anneau] .maillon[data-adresse="${clic}"]`)
      .dispatchEvent(new MouseEvent('click', { bubbles: true }));
    return [document.querySelector('[data-devinette-resultat]').textContent, window.uens.pasCourant()];
  }), [{ k: q[0].k, clic: q[0].adresse }, { k: suivante.k, clic: q[0].adresse }]);
  assert.deepEqual(dits, [['juste', q[0].k + 1], ['faux', suivante.k + 1]]);
  assert.equal(await page.textContent('[data-score]'), '1 juste sur 2');
  await page.close();
});

test('the game entered at a step chosen starts there, and asks about its write', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n5');
  const q = await questions(page);
  await page.evaluate((k) => window.uens.allerAuPas(k), q[1].k);
  await page.click('[data-devinette]');
  assert.equal(await page.evaluate(() => window.uens.pasCourant()), q[1].k);
  await cliquer(page, q[1].adresse);
  assert.equal(await page.textContent('[data-devinette-resultat]'), 'juste');
  assert.equal(await page.textContent('[data-score]'), '1 juste sur 1');
  await page.close();
});
