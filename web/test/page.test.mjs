// The page in headless Chromium: the recorded sessions typed, pasted,
// loaded from a file or replayed from the page's address give the native
// program's output byte for byte, the drawing shows the current set node by
// node, the terminal edits and ends its input as a terminal does, and its
// keyboard leads out of it to the page's buttons.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { banc } from './serveur.mjs';
import { coller, deposer, choisir, adresseDe, image } from './saisie.mjs';

const sessions = process.env.UENS_SESSIONS;
const b = banc();

async function ouvrir() {
  const page = await b.chrome.newPage();
  await page.goto(b.adresse);
  await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
  await page.click('#console');
  return page;
}

const sortie = (page) => page.evaluate(() => window.uens.sortie());
const ecrans = (texte) => texte.split('\n\n TESTS DES ENSEMBLES').length - 1;

// Types bytes as keystrokes: a line end is Enter, NUL is Ctrl-Space, and
// every other byte the character of that code.
async function taper(page, octets) {
  let texte = '';
  const vider = async () => {
    if (texte) await page.keyboard.type(texte);
    texte = '';
  };
  for (const c of octets) {
    if (c === '\n') {
      await vider();
      await page.keyboard.press('Enter');
    } else if (c === '\0') {
      await vider();
      await page.keyboard.press('Control+Space');
    } else {
      texte += c;
    }
  }
  await vider();
}

// Types one command's line and waits for the screen that follows it.
async function commande(page, ligne) {
  const avant = ecrans(await sortie(page));
  await taper(page, `${ligne}\n`);
  await page.waitForFunction((n) => {
    const t = window.uens.sortie();
    return t.split('\n\n TESTS DES ENSEMBLES').length - 1 > n && t.endsWith('Choix :');
  }, avant);
}

// The current set as the last screen shows it, and as the drawing does.
async function affiche(page) {
  const t = await sortie(page);
  const debut = t.lastIndexOf('Ensemble courant :\n[ ') + 'Ensemble courant :\n[ '.length;
  const valeurs = t.slice(debut, t.indexOf(']', debut)).trim();
  return valeurs === '' ? [] : valeurs.split(' ');
}
async function dessine(page) {
  await image(page);
  return page.$$eval('#anneau .maillon', (noeuds) =>
    noeuds.map((n) => ({ val: n.getAttribute('data-val'), tete: n.classList.contains('tete') })));
}

async function verifierDessin(page) {
  const valeurs = await affiche(page);
  const noeuds = await dessine(page);
  assert.deepEqual(noeuds.map((n) => n.val), valeurs);
  assert.deepEqual(noeuds.map((n) => n.tete), valeurs.map((_, i) => i === valeurs.length - 1));
  if (valeurs.length === 0) assert.equal(await page.$$eval('#anneau .nul', (e) => e.length), 1);
}

const enregistrees = fs.readdirSync(sessions).filter((f) => f.endsWith('.in')).sort();
const lire = (fichier) => fs.readFileSync(path.join(sessions, fichier));
const attenduDe = (fichier) => lire(fichier.replace(/\.in$/, '.out')).toString('latin1');

// Typing costs a key press a byte: the long sessions are given the other ways.
for (const fichier of enregistrees.filter((f) => lire(f).length < 4096)) {
  test(`recorded session ${fichier}`, async () => {
    const entree = lire(fichier).toString('latin1');
    const attendu = attenduDe(fichier);
    const page = await ouvrir();
    await taper(page, entree);
    // The end of the file is the end of input: Ctrl-D sends a last line that
    // has no line end, and Ctrl-D on an empty line ends the input.
    if (!entree.endsWith('\n')) await page.keyboard.press('Control+D');
    await page.keyboard.press('Control+D');
    await page.waitForFunction(() => window.uens.termine);
    assert.equal(await sortie(page), attendu);
    assert.equal(await page.isVisible('#relancer'), true);
    await page.close();
  });
}

// Characters that ISO 8859-1 lacks go as a UTF-8 terminal sends them: the
// program reads their UTF-8 bytes, as the console program reads them here.
test('a pasted character past ISO 8859-1 reaches the program as its UTF-8 bytes', async () => {
  const deLaConsole = (nom) => fs.readFileSync(new URL(`console/${nom}`, import.meta.url));
  const page = await ouvrir();
  await coller(page, deLaConsole('euro.in').toString('utf8'));
  await page.keyboard.press('Control+D');
  await page.waitForFunction(() => window.uens.termine);
  assert.equal(await sortie(page), deLaConsole('euro.out').toString('latin1'));
  await page.close();
});

test('the drawing follows the current set after each command', async () => {
  const page = await ouvrir();
  await verifierDessin(page);
  for (const ligne of ['a\n1 2 3 4 5 -1', 'b\n6', 'c\n6', 'c\n3', 'e\n7 8 -1', 'j', 'h']) {
    await commande(page, ligne);
    await verifierDessin(page);
  }
  await page.close();
});

test('past 200 nodes the drawing shows the head, its neighbours and the count', async () => {
  const page = await ouvrir();
  await commande(page, 'i');
  await verifierDessin(page);
  await taper(page, 'b\n60\n'.repeat(150));
  await commande(page, 'b\n61');
  const valeurs = await affiche(page);
  assert.equal(valeurs.length, 201);
  const noeuds = await dessine(page);
  assert.deepEqual(noeuds, [
    { val: valeurs[0], tete: false },
    { val: valeurs[199], tete: false },
    { val: valeurs[200], tete: true },
  ]);
  assert.match(await page.textContent('#anneau .reste'), /198 autres maillons.*201 en tout/);
  await page.close();
});

test('Backspace edits the line before it is sent', async () => {
  const page = await ouvrir();
  await taper(page, 'b\n12');
  await page.keyboard.press('Backspace');
  await commande(page, '3');
  assert.deepEqual(await affiche(page), ['13']);
  assert.equal((await sortie(page)).includes('12'), false);
  await page.close();
});

test('Ctrl-D in the middle of a set sends what is typed, then ends the input', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2');
  await page.keyboard.press('Control+D');
  assert.equal(await page.evaluate(() => window.uens.termine), false);
  await page.keyboard.press('Control+D');
  await page.waitForFunction(() => window.uens.termine);
  const t = await sortie(page);
  assert.equal(ecrans(t), 2);
  assert.deepEqual(await affiche(page), ['1', '2']);
  await page.close();
});

test('a reload starts a new session', async () => {
  const page = await ouvrir();
  await commande(page, 'i');
  await page.reload();
  await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
  assert.equal(ecrans(await sortie(page)), 1);
  assert.equal(await page.evaluate(() => window.uens.termine), false);
  await verifierDessin(page);
  await page.close();
});

// Resolves once the program has read something past its first screen, or ended.
async function lu(page) {
  await page.waitForFunction(() => window.uens.termine || window.uens.sortie().split('Choix :').length > 2);
}

// Each other way of giving a session: it opens the page and hands over the
// bytes; whatever is left of the input is then ended by Ctrl-D.
const facons = {
  async 'pasted into the terminal'(octets) {
    const page = await ouvrir();
    const texte = octets.toString('latin1');
    await coller(page, texte);
    if (!texte.endsWith('\n')) await page.keyboard.press('Control+D');
    return page;
  },
  async 'dropped on the page as a file'(octets) {
    const page = await ouvrir();
    await deposer(page, octets);
    await lu(page);
    return page;
  },
  async "loaded with the page's button"(octets) {
    const page = await ouvrir();
    await choisir(page, octets);
    await lu(page);
    return page;
  },
  async "replayed from the page's address"(octets) {
    const page = await b.chrome.newPage();
    await page.goto(adresseDe(b.adresse, octets));
    await lu(page);
    await page.click('#console');
    return page;
  },
};

for (const [facon, donner] of Object.entries(facons)) {
  for (const fichier of enregistrees) {
    test(`recorded session ${fichier} ${facon}`, async () => {
      const page = await donner(lire(fichier));
      await page.keyboard.press('Control+D');
      await page.waitForFunction(() => window.uens.termine);
      assert.equal(await sortie(page), attenduDe(fichier));
      assert.equal(await page.evaluate(() => window.uens.statut), 0);
      assert.equal(await page.evaluate(() => window.uens.erreur), '');
      await page.close();
    });
  }
}

test('the shared address replays what was sent, to the same screens', async () => {
  const page = await ouvrir();
  await commande(page, 'a\n4 5 6 -1');
  await commande(page, 'c\n5');
  await taper(page, 'e\n9 8');
  await page.keyboard.press('Control+D');
  await page.waitForFunction(() => window.uens.sortie().endsWith("Second ensemble pour l'union : "));
  await page.click('#partager');
  const partage = await page.inputValue('#adresse');
  assert.ok(partage.startsWith(`${b.adresse}#entree=`));
  assert.equal(await page.isVisible('#adresse'), true);
  const avant = await sortie(page);
  const rejouee = await b.chrome.newPage();
  await rejouee.goto(partage);
  await rejouee.waitForFunction((n) => window.uens.sortie().length >= n, avant.length);
  assert.equal(await sortie(rejouee), avant);
  // Both sessions stand at the same point: the same line ends the same union.
  for (const p of [page, rejouee]) {
    await p.click('#console');
    await commande(p, ' 7 -1');
  }
  assert.equal(await sortie(rejouee), await sortie(page));
  await rejouee.close();
  await page.close();
});

test('a new address in the same tab replaces the session, the old one left unseen', async () => {
  const premiere = Buffer.from('b\n7\n'.repeat(2000));
  const seconde = Buffer.from('a\n1 2 -1\nk\n');
  const page = await b.chrome.newPage();
  await page.goto(adresseDe(b.adresse, premiere));
  await page.evaluate((a) => {
    window.location.hash = a;
  }, new URL(adresseDe(b.adresse, seconde)).hash);
  await page.waitForFunction(() => window.uens.sortie().includes('Cardinalite'));
  await page.waitForFunction(() => window.uens.sortie().endsWith('Choix :'));
  const seule = await b.chrome.newPage();
  await seule.goto(adresseDe(b.adresse, seconde));
  await seule.waitForFunction(() => window.uens.sortie().includes('Cardinalite'));
  await seule.waitForFunction(() => window.uens.sortie().endsWith('Choix :'));
  assert.equal(await sortie(page), await sortie(seule));
  assert.deepEqual(await dessine(page), await dessine(seule));
  await page.waitForFunction(() => document.querySelector('#console .xterm-rows').textContent.includes('Cardinalite'));
  assert.equal((await page.textContent('#console .xterm-rows')).includes('[ 7'), false);
  await seule.close();
  await page.close();
});

test('Escape leads out of the terminal to the buttons, and Tab walks them', async () => {
  const page = await ouvrir();
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'charger');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'partager');
  await page.keyboard.press('Enter');
  assert.equal(await page.isVisible('#adresse'), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'adresse');
  // Escape reached the program as nothing: what was sent is still empty.
  assert.equal(await page.inputValue('#adresse'), `${b.adresse}#entree=`);
  // Back through the page's controls, the drawing's among them, to the terminal.
  const traverses = [];
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('Shift+Tab');
    const ici = await page.evaluate(() => document.activeElement.closest('#console') ? null : document.activeElement.id);
    if (ici === null) break;
    traverses.push(ici);
  }
  assert.equal(await page.evaluate(() => document.activeElement.closest('#console') !== null), true);
  assert.deepEqual(traverses.slice(0, 2), ['partager', 'charger']);
  const boutons = await page.$$eval('#dessin button:not(:disabled), #dessin select:not(:disabled), #dessin .cadre',
    (b) => b.filter((x) => x.checkVisibility()).map((x) => x.id));
  assert.deepEqual(traverses.slice(2), boutons.reverse());
  await commande(page, 'i');
  assert.equal((await affiche(page)).length, 50);
  await page.close();
});

test('Tab from the footer goes on through the drawing\'s controls, in order, and back to the footer', async () => {
  const page = await ouvrir();
  await commande(page, 'a\n1 2 3 -1');
  await commande(page, 'b\n9');
  await page.evaluate(() => window.uens.allerAuPas(2));
  await page.keyboard.press('Escape');
  const boutons = await page.$$eval('#dessin button:not(:disabled), #dessin select:not(:disabled), #dessin input:not(:disabled), #dessin [tabindex="0"]',
    (b) => b.filter((x) => x.checkVisibility()).map((x) => x.id || x.getAttribute('aria-label')));
  const vus = [];
  for (let i = 0; i < boutons.length + 2; ++i) {
    await page.keyboard.press('Tab');
    vus.push(await page.evaluate(() => {
      const a = document.activeElement;
      return a === document.body || a === null ? null : a.id || a.getAttribute('aria-label');
    }));
  }
  assert.deepEqual(vus, ['partager', ...boutons, 'charger'], JSON.stringify(vus));
  await page.close();
});

// A long script: a round of commands many times over, then q.
const longScript = `${'i\nb\n7\nc\n7\nk\nd\n9\nh\n'.repeat(4000)}q\n`;

// Ctrl-C, or the stop button, during a long script.
const interruptions = [
  { nom: 'Ctrl-C in the terminal during a long paste', donner: (page) => coller(page, longScript),
    arreter: (page) => page.keyboard.press('Control+C') },
  { nom: 'the stop button during a dropped script', donner: (page) => deposer(page, Buffer.from(longScript)),
    arreter: (page) => page.click('#arreter') },
];

for (const { nom, donner, arreter } of interruptions) {
  test(`${nom} ends the session with status 130, its output kept`, async () => {
    const page = await ouvrir();
    await donner(page);
    await page.waitForSelector('#arreter', { state: 'visible' });
    await page.waitForFunction(() => window.uens.sortie().split('Cardinalite').length > 20);
    await arreter(page);
    await page.waitForFunction(() => window.uens.termine, null, { timeout: 10000 });
    assert.equal(await page.evaluate(() => window.uens.statut), 130);
    assert.match(await page.textContent('#message'), /interrompu.*130/);
    const coupee = await sortie(page);
    assert.ok(ecrans(coupee) < 4000 * 7, 'the script ran to its end');
    await page.waitForTimeout(200);  // nothing more comes once interrupted
    assert.equal(await sortie(page), coupee);
    assert.equal(await page.isHidden('#arreter'), true);
    assert.equal(await page.isVisible('#relancer'), true);
    await page.click('#relancer');
    await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :') && !window.uens.termine);
    await commande(page, 'i');
    assert.equal((await affiche(page)).length, 50);
    await page.close();
  });
}

test('Ctrl-C at the prompt ends the session and shows ^C', async () => {
  const page = await ouvrir();
  await page.keyboard.type('b');
  await page.keyboard.press('Control+C');
  await page.waitForFunction(() => window.uens.termine);
  assert.equal(await page.evaluate(() => window.uens.statut), 130);
  // The echo reaches the terminal at its own pace.
  await page.waitForFunction(() => /Choix :\s*b\^C/.test(document.querySelector('#console .xterm-rows').textContent));
  await page.close();
});
