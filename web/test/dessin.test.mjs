// The ring's drawing in headless Chromium, checked by its geometry: every
// link is an arrow that starts on the node holding it and ends, arrowhead
// first, on the node it points at, as the ring's invariants say it must
// (in display order, node i's prec is node i+1 and its suiv node i-1, round
// the ring); nodes never overlap and values stay readable; the nodes a
// command made are marked, and so are the node c took, the second set that a
// command read and the earlier screens.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { banc } from './serveur.mjs';
import { image, deposer } from './saisie.mjs';
import { ouvrir as ouvrirPage, taper, affiche } from './commandes.mjs';

const b = banc();

const ouvrir = (options) => ouvrirPage(b, options);

// A drawing as the screen shows it, in screen pixels: its nodes' boxes and
// marks, and for each link where its path starts and ends and its arrowhead.
async function lire(page, quel) {
  await image(page);
  return page.evaluate((quel) => {
    const svg = document.querySelector(`[data-anneau="${quel}"]`);
    const ecran = (el, x, y) => {
      const p = new DOMPoint(x, y).matrixTransform(el.getScreenCTM());
      return { x: p.x, y: p.y };
    };
    const rect = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left, y: r.top, l: r.width, h: r.height };
    };
    const fleche = (g) => {
      const trait = g.querySelector('path.trait');
      const longueur = trait.getTotalLength();
      const point = (d) => {
        const p = trait.getPointAtLength(d);
        return ecran(trait, p.x, p.y);
      };
      const nombres = g.querySelector('path.pointe').getAttribute('d').match(/-?[\d.]+(e-?\d+)?/g).map(Number);
      const pointe = [0, 2, 4].map((k) => ecran(trait, nombres[k], nombres[k + 1]));
      return { d: trait.getAttribute('d'), debut: point(0), fin: point(longueur), avantFin: point(longueur - 3),
        pointe };
    };
    return {
      label: svg.getAttribute('aria-label'),
      noeuds: [...svg.querySelectorAll('.maillon')].map((m) => {
        const val = m.querySelector('text.val');
        return { val: m.getAttribute('data-val'), tete: m.classList.contains('tete'),
          nouveau: m.classList.contains('nouveau'), ancienne: m.classList.contains('ancienne-tete'),
          boite: rect(m.querySelector('.boite')),
          taille: parseFloat(getComputedStyle(val).fontSize) * val.getScreenCTM().a,
          adresse: m.querySelector('.adresse')?.textContent ?? null };
      }),
      liens: [...svg.querySelectorAll('[data-lien]')].map((g) => ({ sorte: g.getAttribute('data-lien'),
        de: Number(g.getAttribute('data-de')), vers: Number(g.getAttribute('data-vers')), ...fleche(g) })),
      poignee: svg.querySelector('.vers-tete') ? fleche(svg.querySelector('.vers-tete')) : null,
      nul: svg.querySelector('.poignee .nul')?.textContent ?? null,
      retire: [...svg.querySelectorAll('.retire')].map((r) => ({ val: r.getAttribute('data-val'),
        texte: r.textContent })),
      compact: svg.querySelector('.compact') !== null,
      reste: svg.querySelector('.reste')?.textContent ?? null,
    };
  }, quel);
}

// How far p is from box b (0 inside it).
const ecart = (p, b) => Math.hypot(Math.max(b.x - p.x, 0, p.x - b.x - b.l), Math.max(b.y - p.y, 0, p.y - b.y - b.h));
const surBord = (p, b) => ecart(p, b) <= 1 && ecart(p, { x: b.x + 2, y: b.y + 2, l: b.l - 4, h: b.h - 4 }) >= 1;

// The arrowhead's tip is the path's end and it points the way the path goes.
function verifierPointe(f, nom) {
  const tip = f.pointe[0];
  assert.ok(Math.hypot(tip.x - f.fin.x, tip.y - f.fin.y) < 0.5, `${nom}: arrowhead away from the path's end`);
  const [dx, dy] = [f.fin.x - f.avantFin.x, f.fin.y - f.avantFin.y];
  for (const base of f.pointe.slice(1)) {
    assert.ok((base.x - tip.x) * dx + (base.y - tip.y) * dy < 0, `${nom}: arrowhead pointing back`);
  }
}

// The links that the display order implies, between the nodes drawn (all of
// them, or in the compact form the first, the last but one and the head).
function liensAttendus(n, indices) {
  const dessine = new Set(indices);
  const liens = [];
  for (const i of indices) {
    for (const [sorte, vers] of [['prec', (i + 1) % n], ['suiv', (i + n - 1) % n]]) {
      if (dessine.has(vers)) liens.push(`${sorte} ${i}->${vers}`);
    }
  }
  return liens.sort();
}

// Every check that a drawing must pass, whatever the ring.
function verifierDessin(dessin, valeurs, nom) {
  const n = valeurs.length;
  const compact = n > 200;
  const indices = compact ? [0, n - 2, n - 1] : [...valeurs.keys()];
  assert.deepEqual(dessin.noeuds.map((m) => m.val), indices.map((i) => valeurs[i]), `${nom}: values`);
  assert.deepEqual(dessin.noeuds.map((m) => m.tete), indices.map((i) => i === n - 1), `${nom}: head`);
  assert.equal(dessin.compact, compact, `${nom}: compact form`);
  if (n === 0) {
    assert.equal(dessin.nul, 'NULL');
    assert.equal(dessin.poignee, null);
    return;
  }
  const tete = valeurs[n - 1];
  const debut = compact ? `forme compacte, ${n} maillons : [ ${valeurs[0]} … ${valeurs[n - 2]} ${tete} ]`
    : `[ ${valeurs.join(' ')} ]`;
  assert.ok(dessin.label.endsWith(`${debut}, tête ${tete}`), `${nom}: accessible name ${dessin.label}`);
  assert.deepEqual(dessin.liens.map((l) => `${l.sorte} ${l.de}->${l.vers}`).sort(), liensAttendus(n, indices),
    `${nom}: links`);
  const boite = new Map(indices.map((i, k) => [i, dessin.noeuds[k].boite]));
  for (const l of dessin.liens) {
    const lien = `${nom}: ${l.sorte} of ${l.de}`;
    assert.ok(ecart(l.debut, boite.get(l.de)) <= 1, `${lien} does not start on its node`);
    assert.ok(surBord(l.fin, boite.get(l.vers)), `${lien} does not end on the edge of node ${l.vers}`);
    for (const [i, b] of boite) {
      if (i !== l.vers) assert.ok(ecart(l.fin, b) > 5, `${lien} ends near node ${i}`);
      if (i !== l.de) assert.ok(ecart(l.debut, b) > 5, `${lien} starts near node ${i}`);
    }
    verifierPointe(l, lien);
  }
  assert.equal(new Set(dessin.liens.map((l) => l.d)).size, dessin.liens.length, `${nom}: two links drawn as one`);
  assert.ok(surBord(dessin.poignee.fin, boite.get(n - 1)), `${nom}: the handle does not point at the head`);
  verifierPointe(dessin.poignee, `${nom}: handle`);
  const boites = [...boite.values()];
  for (let a = 0; a < boites.length; ++a) {
    for (let b = a + 1; b < boites.length; ++b) {
      const [p, q] = [boites[a], boites[b]];
      const disjoints = p.x + p.l <= q.x || q.x + q.l <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
      assert.ok(disjoints, `${nom}: nodes ${a} and ${b} overlap`);
    }
  }
  for (const m of dessin.noeuds) assert.ok(m.taille >= 10, `${nom}: value ${m.val} is ${m.taille} px high`);
  if (compact) assert.match(dessin.reste, new RegExp(`${n - 3} autres maillons.*${n} en tout`));
}

async function verifierCourant(page, nom) {
  const valeurs = await affiche(page);
  const dessin = await lire(page, 'courant');
  verifierDessin(dessin, valeurs, nom);
  return { valeurs, dessin };
}

// Rings of every size, made one from the other in one session.
const tailles = [
  { n: 0, lignes: null },
  { n: 1, lignes: 'a\n7 -1' },
  { n: 2, lignes: 'a\n7 8 -1' },
  { n: 3, lignes: 'a\n3 1 2 -1' },
  { n: 30, lignes: `a\n${[...Array(30).keys()].map((k) => ((k * 7) % 30) + 1).join(' ')} -1` },
  { n: 30, largeur: 760 },
  { n: 50, lignes: 'i' },
  { n: 150, lignes: [...Array(100).keys()].map((k) => `b\n${1000 + k}`).join('\n'), ecrans: 100 },
  { n: 200, lignes: [...Array(50).keys()].map((k) => `b\n${65000 + k}`).join('\n'), ecrans: 50 },
  { n: 250, lignes: [...Array(50).keys()].map((k) => `b\n${k + 1}`).join('\n'), ecrans: 50 },
];

test('rings of every size are drawn link by link, none overlapping, every value readable', async (t) => {
  const page = await ouvrir();
  for (const { n, lignes, ecrans, largeur } of tailles) {
    await t.test(`${n} nodes${largeur ? `, the page ${largeur} px wide` : ''}`, async () => {
      if (lignes) await taper(page, lignes, ecrans);
      await page.setViewportSize({ width: largeur ?? 1360, height: 900 });
      const { valeurs } = await verifierCourant(page, `${n} nodes`);
      assert.equal(valeurs.length, n);
    });
  }
  await page.close();
});

test('the links drawn are those that the nodes hold, not those that the display order implies', async () => {
  const page = await ouvrir();
  await page.evaluate(async () => {
    const { parcourir, vue } = await import('./memoire.js');
    const { dessiner } = await import('./dessin.js');
    // Display order 8, 16, 24 (the head), walking prec; 16's suiv skips 8.
    const noeuds = {
      8: { prec: 16, suiv: 24, val: 1 }, 16: { prec: 24, suiv: 24, val: 2 }, 24: { prec: 8, suiv: 16, val: 3 } };
    const memoire = { _uens_tete: () => 24, _uens_prec: (m) => noeuds[m].prec, _uens_suiv: (m) => noeuds[m].suiv,
      _uens_val: (m) => noeuds[m].val };
    const anneau = vue(parcourir(memoire, 0), new Set());
    dessiner(document.getElementById('anneau'), anneau, { largeur: 600, nom: 'e', titre: 'Essai' });
  });
  const dessin = await lire(page, 'courant');
  assert.deepEqual(dessin.noeuds.map((m) => m.val), ['1', '2', '3']);
  const suiv = dessin.liens.filter((l) => l.sorte === 'suiv').map((l) => `${l.de}->${l.vers}`).sort();
  assert.deepEqual(suiv, ['0->2', '1->2', '2->1']);
  const faux = dessin.liens.find((l) => l.sorte === 'suiv' && l.de === 1);
  assert.ok(ecart(faux.debut, dessin.noeuds[1].boite) <= 1);
  assert.ok(surBord(faux.fin, dessin.noeuds[2].boite));
  assert.ok(ecart(faux.fin, dessin.noeuds[0].boite) > 5);
  verifierPointe(faux, 'the suiv of 1');
  await page.close();
});

// What each command makes new: the display indices of the nodes that must
// be marked, from the set before and after.
const tous = (avant, apres) => [...apres.keys()];
const aucun = () => [];
const commandes = [
  { nom: 'a reads a new ring', avant: 'h', commande: 'a\n3 1 2 -1', nouveaux: tous },
  { nom: 'b adds the head', avant: 'a\n3 1 2 -1', commande: 'b\n9', nouveaux: (avant, apres) => [apres.length - 1] },
  { nom: 'b of a value held adds a node too', avant: 'a\n3 1 2 -1', commande: 'b\n1',
    nouveaux: (avant, apres) => [apres.length - 1] },
  { nom: 'c of the head', avant: 'a\n1 2 3 4 5 -1', commande: 'c\n5', nouveaux: aucun, retire: '5' },
  { nom: 'c of another node', avant: 'a\n1 2 3 4 5 -1', commande: 'c\n3', nouveaux: aucun, retire: '3' },
  { nom: 'c of the only node', avant: 'a\n7 -1', commande: 'c\n7', nouveaux: aucun, retire: '7' },
  { nom: 'c of a value not held', avant: 'a\n1 2 3 -1', commande: 'c\n9', nouveaux: aucun },
  { nom: 'd changes nothing', avant: 'a\n1 2 3 -1', commande: 'd\n2', nouveaux: aucun },
  { nom: 'e makes a new ring', avant: 'a\n1 2 3 -1', commande: 'e\n4 2 5 -1', nouveaux: tous, operande: true },
  { nom: 'f makes a new ring', avant: 'a\n1 2 3 -1', commande: 'f\n3 1 -1', nouveaux: tous, operande: true },
  { nom: 'g makes a new ring', avant: 'a\n1 2 3 -1', commande: 'g\n2 -1', nouveaux: tous, operande: true },
  { nom: 'j makes a new ring', avant: 'a\n1 2 3 -1', commande: 'j', nouveaux: tous },
  { nom: 'h empties the set', avant: 'a\n1 2 3 -1', commande: 'h', nouveaux: aucun },
  { nom: 'l reads a set and changes nothing', avant: 'a\n1 2 3 -1', commande: 'l\n2 3 -1', nouveaux: aucun,
    operande: true },
  { nom: 'm reads an empty set', avant: 'a\n1 2 3 -1', commande: 'm\n-1', nouveaux: aucun, operande: true },
];

test('the drawing marks what each command made, took and read', async (t) => {
  const page = await ouvrir();
  for (const c of commandes) {
    await t.test(c.nom, async () => {
      await taper(page, c.avant);
      const avant = await affiche(page);
      await taper(page, c.commande);
      const { valeurs, dessin } = await verifierCourant(page, c.nom);
      const marques = dessin.noeuds.flatMap((m, i) => (m.nouveau ? [i] : []));
      assert.deepEqual(marques, c.nouveaux(avant, valeurs), `${c.nom}: new nodes`);
      assert.deepEqual(dessin.retire.map((r) => r.val), c.retire ? [c.retire] : []);
      if (c.retire) {
        const teteAvant = avant[avant.length - 1];
        const etaitTete = c.retire === teteAvant;
        assert.equal(dessin.retire[0].texte.includes('ancienne tête'), etaitTete);
        assert.deepEqual(dessin.noeuds.filter((m) => m.ancienne).map((m) => m.val),
          etaitTete || teteAvant === valeurs[valeurs.length - 1] ? [] : [teteAvant]);
      }
      assert.equal(await page.isHidden('#figure-operande'), !c.operande);
      if (c.operande) {
        const attendus = c.commande.split('\n')[1].split(' ').filter((v) => v !== '-1');
        const operande = await lire(page, 'operande');
        verifierDessin(operande, attendus, `${c.nom}, second set`);
        assert.ok(operande.noeuds.every((m) => m.nouveau));
      }
    });
  }
  await t.test('the second set goes with the next command', async () => {
    await taper(page, 'e\n4 5 -1');
    assert.equal(await page.isHidden('#figure-operande'), false);
    await taper(page, 'k');
    assert.equal(await page.isHidden('#figure-operande'), true);
    assert.equal(await page.$$eval('[data-anneau="operande"] .maillon', (m) => m.length), 0);
  });
  await page.close();
});

async function etat(page) {
  await image(page);
  return page.$eval('#anneau', (svg) => svg.innerHTML);
}

test('the history steps back and forth through the screens while the terminal stays live', async () => {
  const page = await ouvrir();
  const vus = [await etat(page)];
  for (const ligne of ['a\n1 2 3 -1', 'b\n9', 'c\n1', 'e\n4 -1']) {
    await taper(page, ligne);
    vus.push(await etat(page));
  }
  const numero = () => page.textContent('#ecran-numero');
  assert.match(await numero(), /^Écran 5 sur 5/);
  await page.click('#ecran-precedent');
  await page.click('#ecran-precedent');
  assert.equal(await etat(page), vus[2]);
  assert.match(await numero(), /^Écran 3 sur 5/);
  assert.equal(await page.isHidden('#figure-operande'), true);
  const dessin = await lire(page, 'courant');
  assert.deepEqual(dessin.noeuds.map((m) => [m.val, m.nouveau]), [['1', false], ['2', false], ['3', false],
    ['9', true]]);
  await page.keyboard.press('Enter');  // the button keeps the focus and acts again
  assert.equal(await etat(page), vus[1]);
  await page.click('#ecran-suivant');
  assert.equal(await etat(page), vus[2]);
  await deposer(page, Buffer.from('h\n'));  // a script goes on behind the past screen
  await page.waitForFunction(() => window.uens.sortie().split('\n\n TESTS DES ENSEMBLES').length === 7);
  assert.match(await numero(), /^Écran 3 sur 6/);
  assert.equal(await etat(page), vus[2]);
  await page.click('#ecran-dernier');
  assert.match(await numero(), /^Écran 6 sur 6/);
  verifierDessin(await lire(page, 'courant'), [], 'after h');
  assert.equal(await page.isDisabled('#ecran-suivant'), true);
  await page.close();
});

test('the history keeps the last thousand screens', async () => {
  const page = await ouvrir();
  await taper(page, `a\n1 2 -1\nb\n3\nb\n4\n${'k\n'.repeat(998)}d\n2`, 1002);
  const retours = await page.$eval('#ecran-precedent', (bouton) => {
    let n = 0;
    for (; !bouton.disabled; ++n) bouton.click();
    return n;
  });
  assert.equal(retours, 999);
  assert.match(await page.textContent('#ecran-numero'), /^Écran 4 sur 1003 \(passé\)/);
  const dessin = await lire(page, 'courant');
  assert.deepEqual(dessin.noeuds.map((m) => [m.val, m.nouveau]),
    [['1', false], ['2', false], ['3', false], ['4', true]]);
  await page.close();
});

test('the addresses show on demand: b keeps the nodes in place, e copies them', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  assert.deepEqual((await lire(page, 'courant')).noeuds.map((m) => m.adresse), [null, null, null]);
  await page.click('#adresses');
  assert.equal(await page.getAttribute('#adresses', 'aria-pressed'), 'true');
  const avant = (await lire(page, 'courant')).noeuds.map((m) => m.adresse);
  assert.equal(new Set(avant).size, 3);
  for (const a of avant) assert.match(a, /^0x[0-9a-f]+$/);
  await page.click('#console');
  await taper(page, 'b\n4');
  const apres = (await lire(page, 'courant')).noeuds.map((m) => m.adresse);
  assert.deepEqual(apres.slice(0, 3), avant);
  assert.equal(avant.includes(apres[3]), false);
  await taper(page, 'e\n5 -1');
  const copie = (await lire(page, 'courant')).noeuds.map((m) => m.adresse);
  assert.equal(copie.some((a) => apres.includes(a)), false);
  await page.click('#adresses');
  assert.deepEqual((await lire(page, 'courant')).noeuds.map((m) => m.adresse), [null, null, null, null, null]);
  await page.close();
});

test('the drawing saves as an SVG file that carries its styles', async () => {
  const page = await ouvrir({ acceptDownloads: true });
  await taper(page, 'a\n3 1 2 -1');
  const [telechargement] = await Promise.all([page.waitForEvent('download'), page.click('#enregistrer')]);
  const fichier = fs.readFileSync(await telechargement.path(), 'utf8');
  assert.match(telechargement.suggestedFilename(), /\.svg$/);
  assert.match(fichier, /^<svg[^>]* xmlns="http:\/\/www\.w3\.org\/2000\/svg"/);
  assert.match(fichier, /<style>[^<]*\.anneau[^<]*<\/style>/);
  assert.deepEqual([...fichier.matchAll(/class="maillon[^"]*" data-val="(\d+)"/g)].map((m) => m[1]), ['3', '1', '2']);
  assert.equal([...fichier.matchAll(/data-lien=/g)].length, 6);
  await page.close();
});

// WCAG's contrast ratio of two colours given as rgb(...).
function contraste(a, b) {
  const lum = (c) => {
    const [r, g, v] = c.match(/[\d.]+/g).slice(0, 3).map((x) => {
      const s = Number(x) / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * v;
  };
  const [l1, l2] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (l1 + 0.05) / (l2 + 0.05);
}

for (const schema of ['light', 'dark']) {
  test(`texts and links keep 4.5:1 against the drawing's background (${schema})`, async () => {
    const page = await ouvrir({ colorScheme: schema });
    await taper(page, 'a\n1 2 3 4 5 -1');
    await taper(page, 'c\n3');
    await page.click('#adresses');
    await image(page);  // the addresses are drawn at the next frame
    const couleurs = await page.$eval('#anneau', (svg) => {
      const style = (el) => getComputedStyle(el);
      const dehors = [...svg.querySelectorAll('text:not(.val), .trait, .pointe')].map((el) => ({
        nom: el.getAttribute('class') ?? el.textContent,
        couleur: el.tagName === 'text' || el.classList.contains('pointe') ? style(el).fill : style(el).stroke }));
      const dedans = [...svg.querySelectorAll('.maillon text.val')].map((el) => ({ couleur: style(el).fill,
        fond: style(el.parentNode.querySelector('.boite')).fill }));
      return { fond: style(svg).backgroundColor, dehors, dedans };
    });
    assert.ok(couleurs.dehors.length > 20);
    for (const { nom, couleur } of couleurs.dehors) {
      assert.ok(contraste(couleur, couleurs.fond) >= 4.5, `${nom}: ${couleur} on ${couleurs.fond}`);
    }
    for (const { couleur, fond } of couleurs.dedans) assert.ok(contraste(couleur, fond) >= 4.5);
    await page.close();
  });
}

// The panel's marks of the screen it shows: current or past.
const panneau = (page) => page.evaluate(() => {
  const cadre = getComputedStyle(document.getElementById('cadre'));
  return { ecran: document.getElementById('dessin').dataset.ecran,
    titre: document.getElementById('dessin-titre').textContent,
    banniere: document.getElementById('passe').checkVisibility(), bord: cadre.borderTopStyle };
});

test('a past screen is marked as such, and a typed command brings the current one back', async () => {
  const page = await ouvrir();
  for (const ligne of ['a\n5 6 7 1 2 3 -1', 'b\n9', 'c\n7']) await taper(page, ligne);
  assert.deepEqual(await panneau(page),
    { ecran: 'courant', titre: "L'anneau de l'ensemble courant", banniere: false, bord: 'solid' });
  await page.click('#ecran-precedent');
  await page.click('#ecran-precedent');
  const passe = await panneau(page);
  assert.equal(passe.ecran, 'passe');
  assert.match(passe.titre, /^Écran passé, 2 sur 4/);
  assert.equal(passe.banniere, true);
  assert.equal(passe.bord, 'dashed');
  await page.click('#ecran-revenir');
  assert.equal((await panneau(page)).ecran, 'courant');
  await page.click('#ecran-precedent');
  await page.click('#console');
  await taper(page, 'b\n11');
  assert.deepEqual(await panneau(page),
    { ecran: 'courant', titre: "L'anneau de l'ensemble courant", banniere: false, bord: 'solid' });
  verifierDessin(await lire(page, 'courant'), await affiche(page), 'after b 11');
  await page.close();
});

test('a button turned off by its own press hands the focus to its neighbour', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 -1');
  const focus = () => page.evaluate(() => document.activeElement.id);
  await page.focus('#ecran-precedent');
  await page.keyboard.press('Enter');
  assert.equal(await page.isDisabled('#ecran-precedent'), true);
  assert.equal(await focus(), 'ecran-suivant');
  await page.focus('#ecran-dernier');
  await page.keyboard.press('Enter');
  assert.equal(await page.isDisabled('#ecran-dernier'), true);
  assert.equal(await focus(), 'ecran-precedent');
  await page.close();
});

// The picture's box, its frame's, and every text's box and the boxes of the
// head and of the node just taken, in screen pixels.
async function cadrage(page) {
  await image(page);
  return page.evaluate(() => {
    const rect = (el) => {
      const r = el?.getBoundingClientRect();
      return r && { x: r.left, y: r.top, l: r.width, h: r.height };
    };
    const svg = document.getElementById('anneau');
    const cadre = document.getElementById('cadre');
    return { image: rect(svg), cadre: rect(cadre), visible: cadre.clientWidth,
      textes: [...svg.querySelectorAll('text')].map((t) => ({ texte: t.textContent, ...rect(t) })),
      tete: rect(svg.querySelector('.maillon.tete .boite')), retire: rect(svg.querySelector('.retire .boite')) };
  });
}

const dedans = (a, b) => a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.l <= b.x + b.l + 0.5 && a.y + a.h <= b.y + b.h + 0.5;
const suite = (n, de = 1) => [...Array(n).keys()].map((k) => k + de).join(' ');
const cadrages = [
  { nom: 'the empty ring after a removal', lignes: 'a\n7 -1\nc\n7', ecrans: 2, retire: true },
  { nom: 'one node', lignes: 'a\n7 -1' },
  { nom: '30 nodes', lignes: `a\n${suite(30)} -1` },
  { nom: '30 nodes, the head removed', lignes: `a\n${suite(30)} -1\nc\n30`, ecrans: 2, retire: true },
  { nom: '30 nodes, the first removed', lignes: `a\n${suite(30)} -1\nc\n1`, ecrans: 2, retire: true },
  { nom: 'the compact form', lignes: `i\n${[...Array(160).keys()].map((k) => `b\n${k + 100}`).join('\n')}`, ecrans: 161 },
  { nom: 'the compact form, a node removed', lignes: 'c\n120', retire: true },
];

for (const largeur of [1280, 400]) {
  test(`at ${largeur} px every label lies inside the picture, the picture inside its frame`, async (t) => {
    const page = await ouvrir({ viewport: { width: largeur, height: 800 } });
    for (const c of cadrages) {
      await t.test(c.nom, async () => {
        await taper(page, c.lignes, c.ecrans);
        const m = await cadrage(page);
        for (const txt of m.textes) assert.ok(dedans(txt, m.image), `"${txt.texte}" out of the picture`);
        assert.ok(m.image.l <= m.visible, `the picture is ${m.image.l} px wide in a frame of ${m.visible}`);
        if (c.retire) {
          assert.ok(dedans(m.retire, m.cadre), 'the node removed is out of view');
          if (m.tete) assert.ok(dedans(m.tete, m.cadre), 'the head is out of view');
        }
      });
    }
    await page.close();
  });
}

test('with the addresses shown each box reads prec | val | suiv, and e holds the head\'s address', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n3 1 2 -1');
  await page.click('#adresses');
  const valeurs = await affiche(page);
  verifierDessin(await lire(page, 'courant'), valeurs, 'the addresses shown');
  const { noeuds, e } = await page.$eval('#anneau', (svg) => {
    const lu = (el) => {
      const r = el.getBoundingClientRect();
      return { texte: el.textContent, x: r.left + r.width / 2, l: r.width,
        taille: parseFloat(getComputedStyle(el).fontSize) * el.getScreenCTM().a };
    };
    return {
      noeuds: [...svg.querySelectorAll('.maillon')].map((m) => {
        const b = m.querySelector('.boite').getBoundingClientRect();
        return { boite: { x: b.left, r: b.right, y: b.top }, propre: lu(m.querySelector('.adresse:not(.champ)')),
          prec: lu(m.querySelector('.champ.prec')), val: lu(m.querySelector('.val')),
          suiv: lu(m.querySelector('.champ.suiv')), propreY: m.querySelector('.adresse').getBoundingClientRect().bottom };
      }),
      e: lu(svg.querySelector('[data-variable="e"] .adresse')),
    };
  });
  const n = noeuds.length;
  assert.deepEqual(noeuds.map((m) => m.val.texte), valeurs);
  noeuds.forEach((m, i) => {
    assert.ok(m.boite.x < m.prec.x && m.prec.x < m.val.x && m.val.x < m.suiv.x && m.suiv.x < m.boite.r,
      `node ${i}: not prec | val | suiv`);
    assert.ok(m.prec.x - m.prec.l / 2 >= m.boite.x && m.suiv.x + m.suiv.l / 2 <= m.boite.r, `node ${i}: fields overflow`);
    assert.ok(m.propreY <= m.boite.y, `node ${i}: its own address is not above it`);
    assert.equal(m.prec.texte, noeuds[(i + 1) % n].propre.texte, `node ${i}: prec`);
    assert.equal(m.suiv.texte, noeuds[(i + n - 1) % n].propre.texte, `node ${i}: suiv`);
    for (const champ of [m.propre, m.prec, m.suiv]) assert.ok(champ.taille >= 10, `${champ.texte}: ${champ.taille} px`);
  });
  assert.equal(e.texte, noeuds[n - 1].propre.texte);
  assert.ok(e.taille >= 10);
  await page.click('#adresses');
  await image(page);
  assert.equal(await page.$$eval('#anneau [data-variable="e"] .adresse', (a) => a.length), 0);
  assert.equal(await page.$$eval('#anneau [data-variable="e"] .point', (a) => a.length), 1);
  await page.close();
});
