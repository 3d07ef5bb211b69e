// Each command's steps in headless Chromium, checked against a replay made
// here: from the ring drawn before the command (every node's address and
// links as the drawing says them), the steps that window.uens.pas() gives
// are applied one by one, each write from the value memory held, and the
// drawing of every step must be memory as the replay has it: every node
// alive of the rings before and after, none other, each link from its own
// box to the box it points at, the link just written marked, no box moving
// from one step to the next; the last step is the screen after the command,
// whose ring is the set that the program printed.
// Each read finds what memory holds, and lights the node it reads; c reads
// its way to the node it takes, and e tests each value of the second set.
// Faults planted in what the page showed (a step left out, two steps
// swapped, a box moved, a read left out) show that these checks fail when
// they must.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { banc } from './serveur.mjs';
import { sortie } from './saisie.mjs';
import { MARQUE, ouvrir as ouvrirPage, taper, affiche } from './commandes.mjs';

const b = banc();

const ouvrir = (options) => ouvrirPage(b, options);

// The current ring's drawing: each node by its address with its value and
// box, each link with the addresses it joins and where its path starts and
// ends, the nodes fading, and where the handle points; in pixels from the
// drawing's corner, which its frame may scroll. Each box and each path also
// as drawn (cadre, chemin: the SVG's own coordinates), to check crossings.
function lire(page, anneau = 'courant') {
  return page.evaluate(async (quel) => {
    const svg = document.querySelector(`[data-anneau="${quel}"]`);
    await Promise.all(svg.getAnimations({ subtree: true }).map((a) => a.finished));
    const coin = svg.getBoundingClientRect();
    const rect = (el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left - coin.left, y: r.top - coin.top, l: r.width, h: r.height };
    };
    const bout = (trait, d) => {
      const p = trait.getPointAtLength(d);
      const q = new DOMPoint(p.x, p.y).matrixTransform(trait.getScreenCTM());
      return { x: q.x - coin.left, y: q.y - coin.top };
    };
    const cadre = (r) => ({ x: Number(r.getAttribute('x')), y: Number(r.getAttribute('y')),
      l: Number(r.getAttribute('width')), h: Number(r.getAttribute('height')) });
    const vers = svg.querySelector('.vers-tete path.trait');
    return {
      html: svg.innerHTML,
      noeuds: [...svg.querySelectorAll('.maillon')].map((m) => ({ adresse: Number(m.dataset.adresse),
        val: m.dataset.val, tete: m.classList.contains('tete'), boite: rect(m.querySelector('.boite')),
        cadre: cadre(m.querySelector('.boite')) })),
      liens: [...svg.querySelectorAll('[data-lien]')].map((g) => {
        const trait = g.querySelector('path.trait');
        return { sorte: g.dataset.lien, de: Number(g.dataset.deAdresse), vers: Number(g.dataset.versAdresse),
          ecrit: g.classList.contains('ecrit'), coupe: g.classList.contains('coupe'), debut: bout(trait, 0),
          fin: bout(trait, trait.getTotalLength()), chemin: trait.getAttribute('d') };
      }),
      mots: [...svg.querySelectorAll('.mot-ecrit')].map((t) => t.textContent),
      liberes: [...svg.querySelectorAll('.libere')].map((g) => ({ adresse: Number(g.dataset.libereAdresse),
        boite: rect(g.querySelector('.boite')) })),
      poignee: vers ? bout(vers, vers.getTotalLength()) : null,
      cheminPoignee: vers?.getAttribute('d') ?? null,
      poigneeEcrite: svg.querySelector('.poignee.ecrit') !== null,
      nul: svg.querySelector('.poignee .nul') !== null,
      pendante: svg.querySelector('.poignee .pendant') !== null,
      lus: [...svg.querySelectorAll('.maillon.lu')].map((m) => `${m.dataset.lu} ${m.dataset.adresse}`),
      variables: [...svg.querySelectorAll('.variable[data-variable]')].map((g) => {
        const trait = g.querySelector('path.trait');
        const fin = bout(trait, trait.getTotalLength());
        return { nom: g.dataset.variable, vers: Number(g.dataset.versAdresse), fin };
      }),
      motsLus: [...svg.querySelectorAll('.mot-lu')].map((t) => t.textContent),
    };
  }, anneau);
}

const ecart = (p, b) => Math.hypot(Math.max(b.x - p.x, 0, p.x - b.x - b.l), Math.max(b.y - p.y, 0, p.y - b.y - b.h));
const surBord = (p, b) => ecart(p, b) <= 1 && ecart(p, { x: b.x + 2, y: b.y + 2, l: b.l - 4, h: b.h - 4 }) >= 1;
// Whether a path (an SVG d of M, L and Q) runs through box b: its segments
// from point to point, a corner's control point taken as the corner.
function traverse(d, b) {
  const n = d.match(/-?[\d.]+/g).map(Number);
  const [x0, x1, y0, y1] = [b.x + 1, b.x + b.l - 1, b.y + 1, b.y + b.h - 1];
  for (let k = 2; k + 1 < n.length; k += 2) {
    const [ax, ay, bx, by] = [n[k - 2], n[k - 1], n[k], n[k + 1]];
    let [t0, t1] = [0, 1];
    const bornes = [[-(bx - ax), ax - x0], [bx - ax, x1 - ax], [-(by - ay), ay - y0], [by - ay, y1 - ay]];
    for (const [p, q] of bornes) {
      if (p === 0) {
        if (q < 0) t1 = -1;
      } else if (p < 0) {
        t0 = Math.max(t0, q / p);
      } else {
        t1 = Math.min(t1, q / p);
      }
    }
    if (t0 < t1) return true;
  }
  return false;
}
const memeBoite = (a, b) => ['x', 'y', 'l', 'h'].every((c) => Math.abs(a[c] - b[c]) < 0.5);

// Memory as a drawing shows it: address -> { prec, val, suiv }, and the head.
function memoireDuDessin(d) {
  const m = new Map(d.noeuds.map((n) => [n.adresse, { prec: 0, val: Number(n.val), suiv: 0 }]));
  for (const l of d.liens) m.get(l.de)[l.sorte] = l.vers;
  return { m, tete: d.noeuds.find((n) => n.tete)?.adresse ?? 0 };
}

// Applies one step to the replay's memory, checking that it starts from
// what memory holds. A field not yet written holds null.
function appliquer(memoire, p, nom) {
  const { m } = memoire;
  if (p.champ === 'disposition') return;
  if (p.champ === 'lit') {
    if (m.has(p.adresse)) assert.equal(m.get(p.adresse)[p.lu], p.valeur, `${nom}: ${p.lu} read as memory holds it`);
  } else if (p.champ === 'teste') {
    assert.equal(typeof p.resultat, 'boolean', `${nom}: a test's outcome`);
  } else if (p.champ === 'e') {
    assert.equal(p.avant, memoire.tete, `${nom}: e changes from what it held`);
    memoire.tete = p.apres;
  } else if (p.champ === 'cree') {
    assert.equal(m.has(p.adresse), false, `${nom}: a node made where one is alive`);
    m.set(p.adresse, { prec: null, val: null, suiv: null });
  } else if (p.champ === 'libere') {
    m.delete(p.adresse);
    memoire.anciens?.delete(p.adresse);
  } else if (m.has(p.adresse)) {
    assert.equal(m.get(p.adresse)[p.champ] ?? 0, p.avant, `${nom}: ${p.champ} written from what memory held`);
    m.get(p.adresse)[p.champ] = p.apres;
  } else {
    m.set(p.adresse, { prec: null, val: null, suiv: null, [p.champ]: p.apres });  // a node of no ring drawn
  }
}

// The ring from its head in display order, walking prec: its addresses.
function parcourir({ m, tete }) {
  const ordre = [];
  if (tete === 0) return ordre;
  let a = tete;
  do {
    a = m.get(a).prec;
    ordre.push(a);
    assert.ok(ordre.length <= m.size, 'the replay\'s ring does not come back to its head');
  } while (a !== tete);
  return ordre;
}

const copie = ({ m, tete, anciens }) => ({ m: new Map([...m].map(([a, f]) => [a, { ...f }])), tete,
  anciens: new Set(anciens) });

// Every check of step k's drawing d against the replay's memory.
function verifierPas(d, memoire, montres, p, nom) {
  const { m, tete, anciens } = memoire;
  // The second set read before is drawn apart, not at the place of a node made later at its address.
  const attendus = [...montres].filter((a) => m.has(a) && !anciens?.has(a)).sort();
  assert.deepEqual(d.noeuds.map((n) => n.adresse).sort(), attendus, `${nom}: the nodes drawn`);
  const boite = new Map(d.noeuds.map((n) => [n.adresse, n.boite]));
  const liens = [];
  for (const n of d.noeuds) {
    const f = m.get(n.adresse);
    assert.equal(n.val, f.val === null ? '?' : String(f.val), `${nom}: the value of ${n.adresse}`);
    for (const sorte of ['prec', 'suiv']) if (f[sorte]) liens.push(`${sorte} ${n.adresse}->${f[sorte]}`);
  }
  assert.deepEqual(d.liens.map((l) => `${l.sorte} ${l.de}->${l.vers}`).sort(), liens.sort(), `${nom}: the links`);
  for (const l of d.liens) {
    const quoi = `${nom}: ${l.sorte} of ${l.de}`;
    assert.ok(ecart(l.debut, boite.get(l.de)) <= 1, `${quoi} does not start on its box`);
    if (boite.has(l.vers)) assert.ok(surBord(l.fin, boite.get(l.vers)), `${quoi} does not end on its target's box`);
    else assert.ok(l.coupe, `${quoi} to a node not drawn is not cut short`);
    for (const [a, b] of boite) {
      if (a !== l.vers && a !== l.de) assert.ok(ecart(l.fin, b) > 5, `${quoi} ends near ${a}`);
    }
  }
  for (const n of d.noeuds) {
    for (const l of d.liens) {
      if (n.adresse !== l.de && n.adresse !== l.vers) {
        assert.ok(!traverse(l.chemin, n.cadre), `${nom}: ${l.sorte} of ${l.de} runs through ${n.adresse}`);
      }
    }
    if (d.cheminPoignee && n.adresse !== tete) {
      assert.ok(!traverse(d.cheminPoignee, n.cadre), `${nom}: the handle's arrow runs through ${n.adresse}`);
    }
  }
  const ecrits = d.liens.filter((l) => l.ecrit).map((l) => `${l.sorte} ${l.de}`);
  const ecrit = p && (p.champ === 'prec' || p.champ === 'suiv') && boite.has(p.adresse);
  assert.deepEqual(ecrits, ecrit ? [`${p.champ} ${p.adresse}`] : [], `${nom}: the link written`);
  assert.equal(d.poigneeEcrite, p?.champ === 'e', `${nom}: the handle marked as written`);
  assert.deepEqual(d.mots, ecrit || p?.champ === 'e' ? ['écrit'] : [], `${nom}: the word beside what was written`);
  const lu = p?.champ === 'lit' ? p.lu : 'val';
  const lus = (p?.champ === 'lit' || (p?.champ === 'teste' && p.adresse)) && boite.has(p.adresse);
  assert.deepEqual(d.lus, lus ? [`${lu} ${p.adresse}`] : [], `${nom}: the node read`);
  const mot = p?.champ === 'teste' ? 'testé' : `lu : ${lu}`;
  assert.deepEqual(d.motsLus, lus ? [mot] : [], `${nom}: the word beside the node read`);
  verifierVariables(d, boite, p, nom);
  const fantome = d.liberes.find((l) => l.adresse === tete);
  if (tete !== 0 && !m.has(tete)) {
    assert.equal(d.noeuds.some((n) => n.tete), false, `${nom}: a head drawn`);
    if (fantome) assert.ok(surBord(d.poignee, fantome.boite), `${nom}: the handle does not point at the node released`);
    else assert.equal(d.pendante, true, `${nom}: the handle holds a node released`);
  } else if (tete === 0 || !boite.has(tete)) {
    assert.equal(d.noeuds.some((n) => n.tete), false, `${nom}: a head drawn`);
  } else {
    assert.deepEqual(d.noeuds.filter((n) => n.tete).map((n) => n.adresse), [tete], `${nom}: the head`);
    assert.ok(surBord(d.poignee, boite.get(tete)), `${nom}: the handle does not point at the head`);
  }
  assert.equal(d.nul, tete === 0, `${nom}: the handle's NULL`);
}

// The code's pointers that the step names: each one that holds a node drawn
// is drawn as an arrow onto that node's box, and none other; a read or a test
// of a node has one on it.
function verifierVariables(d, boite, p, nom) {
  const attendues = Object.entries(p?.variables ?? {}).filter(([, a]) => boite.has(a)).map(([v, a]) => `${v} ${a}`);
  assert.deepEqual(d.variables.map((v) => `${v.nom} ${v.vers}`).sort(), attendues.sort(), `${nom}: the pointers drawn`);
  for (const v of d.variables) {
    assert.ok(surBord(v.fin, boite.get(v.vers)), `${nom}: ${v.nom} does not end on its node's box`);
  }
  // The recycler's walks, which release the nodes they read, name no pointer yet.
  const recycleur = p?.pile.at(-1)?.fichier === 'ens_dch/src/recycleur.cpp';
  if (p && (p.champ === 'lit' || p.champ === 'teste') && p.adresse && !recycleur) {
    assert.ok(Object.values(p.variables).includes(p.adresse),
      `${nom}: no pointer on the node ${p.champ} in ${p.pile.at(-1)?.fonction}`);
  }
}

// Runs commande after avant and reads what the page shows of it: the
// drawing before, the screen after and the set it prints, the steps, and
// the drawing of each step.
async function relever(page, { avant, ecransAvant = 1, commande }) {
  if (avant) await taper(page, avant, ecransAvant);
  const dessinAvant = await lire(page);
  const operandeAvant = await lire(page, 'operande');
  await taper(page, commande);
  const ecran = await lire(page);
  const valeurs = (await affiche(page)).map(Number);
  const operande = await lire(page, 'operande');
  const pas = await page.evaluate(() => window.uens.pas());
  const dessins = [];
  const operandes = [];
  for (let k = 0; k <= pas.length; ++k) {
    dessins.push((await page.evaluate((i) => window.uens.allerAuPas(i), k)) ? await lire(page) : null);
    operandes.push(await lire(page, 'operande'));
  }
  return { dessinAvant, operandeAvant, ecran, valeurs, operande, pas, dessins, operandes };
}

// The program's writes: neither its reads and tests nor the page's disposition step.
const ecritures = (pas) => pas.filter((p) => !['lit', 'teste', 'disposition'].includes(p.champ))
  .map(({ adresse, champ, avant, apres }) => ({ adresse, champ, avant, apres }));
const sous = (p, fonction) => p.pile.some((f) => f.fonction === fonction);

// Every check of what relever read: the steps replayed over the drawing
// before, each step's drawing against the replay, the last one the screen.
function verifier({ dessinAvant, operandeAvant, ecran, valeurs, operande, pas, dessins, operandes },
  { ordre: ordreAttendu, lectures, second }, nom) {
  assert.ok(pas.length > 0, `${nom}: no step`);
  assert.equal(dessins.length, pas.length + 1, `${nom}: a drawing for each step`);
  const memoire = memoireDuDessin(dessinAvant);
  const faites = ecritures(pas);
  if (ordreAttendu) assert.deepEqual(faites, ordreAttendu(memoire, faites[0].adresse), `${nom}: the writes' order`);
  lectures?.(memoire, { pas, operande: memoireDuDessin(operande) }, nom);
  // The second set read before, drawn at the first step as it was drawn
  // after the command that read it, and alive until this command releases it.
  const ancien = second ? memoireDuDessin(operandes[0]).m : new Map();
  if (second) verifierAncien(operandeAvant, operandes[0], pas, nom);
  for (const [a, f] of ancien) memoire.m.set(a, f);
  memoire.anciens = new Set(ancien.keys());
  const etats = [copie(memoire)];
  pas.forEach((p, j) => {
    appliquer(memoire, p, `${nom}, step ${j + 1}`);
    etats.push(copie(memoire));
  });
  const ordre = parcourir(memoire);
  assert.deepEqual(ordre.map((a) => memoire.m.get(a).val), valeurs, `${nom}: the replay's set`);
  // The rings before and after, and the nodes that the command makes and
  // releases: all but those of the second set, drawn apart.
  const lus = new Set(operande.noeuds.map((n) => n.adresse));
  const temporaires = pas.filter((p) => p.champ === 'cree' && !lus.has(p.adresse)).map((p) => p.adresse);
  const montres = new Set([...dessinAvant.noeuds.map((n) => n.adresse), ...ordre, ...temporaires]);
  dessins.forEach((d, k) => {
    assert.ok(d, `${nom}: step ${k} not shown`);
    verifierPas(d, etats[k], montres, k < pas.length ? pas[k - 1] : null, `${nom}, step ${k}`);
  });
  assert.equal(dessins[pas.length].html, ecran.html, `${nom}: the last step is not the screen after the command`);
  verifierImmobiles(dessins.slice(0, pas.length), pas, nom);
  verifierApart(dessinAvant, ecran, dessins.slice(0, pas.length), nom);
  verifierDisposition(dessins, pas, nom);
  if (second) verifierOperande(operande, ancien, etats, operandes.slice(0, pas.length), nom);
  return dessins;
}

// The second set read before is the one the screen before drew, when it drew
// one, and the command releases each of its nodes.
function verifierAncien(operandeAvant, premier, pas, nom) {
  const noeuds = premier.noeuds.map((n) => n.adresse).sort();
  if (operandeAvant.noeuds.length) {
    assert.deepEqual(noeuds, operandeAvant.noeuds.map((n) => n.adresse).sort(), `${nom}: the second set read before`);
  }
  const liberes = new Set(pas.filter((p) => p.champ === 'libere').map((p) => p.adresse));
  for (const a of noeuds) assert.ok(liberes.has(a), `${nom}: ${a} of the second set read before is not released`);
}

// The second set that the command reads, at each step: its nodes alive then
// and none other (none at step 0), each link as memory holds it, from its
// box to the box it points at, each node where it stands after the command.
function verifierOperande(operande, ancien, etats, dessins, nom) {
  const ou = new Map(operande.noeuds.map((n) => [n.adresse, n.boite]));
  assert.ok(ou.size > 0, `${nom}: no second set`);
  const avant = new Map(dessins[0].noeuds.map((n) => [n.adresse, n.boite]));
  dessins.forEach((d, k) => {
    const quoi = `${nom}, step ${k}, the second set`;
    const { m, anciens } = etats[k];
    const vivants = [...[...ou.keys()].filter((a) => m.has(a)), ...[...ancien.keys()].filter((a) => anciens.has(a))];
    assert.deepEqual(d.noeuds.map((n) => n.adresse).sort(), vivants.sort(), `${quoi}: the nodes drawn`);
    const liens = vivants.flatMap((a) => ['prec', 'suiv'].filter((s) => m.get(a)[s])
      .map((s) => `${s} ${a}->${m.get(a)[s]}`));
    assert.deepEqual(d.liens.map((l) => `${l.sorte} ${l.de}->${l.vers}`).sort(), liens.sort(), `${quoi}: the links`);
    const boite = new Map(d.noeuds.map((n) => [n.adresse, n.boite]));
    for (const l of d.liens) {
      if (boite.has(l.vers)) {
        assert.ok(surBord(l.fin, boite.get(l.vers)), `${quoi}: ${l.sorte} of ${l.de} ends elsewhere`);
      }
    }
    for (const n of d.noeuds) {
      const place = ou.get(n.adresse) ?? avant.get(n.adresse);
      assert.ok(memeBoite(n.boite, place), `${quoi}: ${n.adresse} not in its place`);
    }
  });
}

// The boxes move only at the disposition step, the last one, from where the
// steps drew them to where the screen after the command draws them; with no
// such step, the screen draws every box where the last step did.
function verifierDisposition(dessins, pas, nom) {
  const k = pas.findIndex((p) => p.champ === 'disposition');
  assert.ok(k === -1 || k === pas.length - 1, `${nom}: a disposition step before the last`);
  const [avant, apres] = [dessins[pas.length - 1], dessins[pas.length]];
  const ou = new Map(avant.noeuds.map((n) => [n.adresse, n.boite]));
  const bougent = apres.noeuds.filter((n) => ou.has(n.adresse) && !memeBoite(n.boite, ou.get(n.adresse)));
  if (k === -1) assert.deepEqual(bougent.map((n) => n.adresse), [], `${nom}: boxes moved with no disposition step`);
  else assert.ok(bougent.length > 0, `${nom}: a disposition step that moves no box`);
}

// A ring built apart from the ring before, sharing no node with it, never
// stands in the rows of the ring before.
function verifierApart(dessinAvant, ecran, dessins, nom) {
  const avant = new Set(dessinAvant.noeuds.map((n) => n.adresse));
  const apres = ecran.noeuds.map((n) => n.adresse);
  if (avant.size === 0 || apres.length === 0 || apres.some((a) => avant.has(a))) return;
  dessins.forEach((d, k) => {
    const rangs = new Set(d.noeuds.filter((n) => avant.has(n.adresse)).map((n) => Math.round(n.boite.y)));
    for (const n of d.noeuds.filter((m) => !avant.has(m.adresse))) {
      assert.ok(!rangs.has(Math.round(n.boite.y)), `${nom}: ${n.adresse} in a row of the ring before at step ${k}`);
    }
  });
}

// No box moves from one step to the next before the last; a node released
// fades in the box it stood in.
function verifierImmobiles(dessins, pas, nom) {
  for (let k = 1; k < dessins.length; ++k) {
    const avant = new Map(dessins[k - 1].noeuds.map((n) => [n.adresse, n.boite]));
    for (const n of dessins[k].noeuds) {
      const ou = avant.get(n.adresse);
      if (ou) assert.ok(memeBoite(n.boite, ou), `${nom}: ${n.adresse} moved at step ${k}`);
    }
    const liberes = dessins[k].liberes.map((l) => l.adresse);
    const libere = pas[k - 1].champ === 'libere' && avant.has(pas[k - 1].adresse);
    assert.deepEqual(liberes, libere ? [pas[k - 1].adresse] : [],
      `${nom}: the node fading at step ${k}`);
    for (const l of dessins[k].liberes) {
      assert.ok(memeBoite(l.boite, avant.get(l.adresse)), `${nom}: ${l.adresse} fades elsewhere`);
    }
  }
}

const pas = (adresse, champ, avant = 0, apres = 0) => ({ adresse, champ, avant, apres });

// The order in which b makes its node n, then links it before the head, and
// the handle moves to it.
function insertion({ m, tete }, n) {
  const fait = [pas(n, 'cree'), pas(n, 'prec', 0, n), pas(n, 'val', 0, 9), pas(n, 'suiv', 0, n)];
  if (tete === 0) return [...fait, pas(0, 'e', 0, n)];
  const p = m.get(tete).prec;
  return [...fait, pas(n, 'suiv', n, tete), pas(n, 'prec', n, p), pas(p, 'suiv', tete, n), pas(tete, 'prec', p, n),
    pas(0, 'e', tete, n)];
}

// The order in which c unlinks the node of value v, its successor's prec
// first, and releases it; the handle moves to the node's suiv unless it
// stays, or to NULL after the only node.
function retrait({ m, tete }, v) {
  const x = [...m.keys()].find((a) => m.get(a).val === v);
  const { prec: p, suiv: q } = m.get(x);
  const etapes = [pas(q, 'prec', x, p), pas(p, 'suiv', x, q), pas(x, 'prec', p, x), pas(x, 'suiv', q, x),
    pas(x, 'libere')];
  if (x === m.get(tete).prec && x !== tete) return etapes;
  return [...etapes, pas(0, 'e', tete, q === x ? 0 : q)];
}

// c's walk: from the head, each node's value read, then its suiv, up to the
// node that holds v; the reads that chercher makes, before any write.
function chemin({ m, tete }, { pas: faits }, nom, v) {
  const attendu = [];
  for (let a = tete; ; a = m.get(a).suiv) {
    attendu.push(`val ${a}`);
    if (m.get(a).val === v) break;
    attendu.push(`suiv ${a}`);
  }
  const premiere = faits.findIndex((p) => p.champ !== 'lit' && p.champ !== 'teste');
  const lus = faits.slice(0, premiere).filter((p) => sous(p, 'chercher')).map((p) => `${p.lu} ${p.adresse}`);
  assert.deepEqual(lus, attendu, `${nom}: the walk to the node taken`);
}

// e's tests: each node of the second set in forward order, its value held
// when the current set or a node of the second set before it holds it.
function testsDeUnion({ m }, { pas: faits, operande }, nom) {
  const tenus = new Set([...m.values()].map((f) => f.val));
  const attendus = [];
  // The display order reversed is the forward order: from the head, along suiv.
  for (const a of parcourir(operande).reverse()) {
    const v = operande.m.get(a).val;
    attendus.push(`${a} ${v} ${tenus.has(v)}`);
    tenus.add(v);
  }
  const faitsTests = faits.filter((p) => p.champ === 'teste' && p.pile.at(-1).fonction === 'unio')
    .map((p) => `${p.adresse} ${p.valeur} ${p.resultat}`);
  assert.deepEqual(faitsTests, attendus, `${nom}: the union's tests`);
}

const commandes = [
  { nom: 'b into the empty set', avant: null, commande: 'b\n9', ordre: insertion },
  { nom: 'b into one node', avant: 'a\n4 -1', commande: 'b\n9', ordre: insertion },
  { nom: 'b into several', avant: 'a\n1 2 3 -1', commande: 'b\n9', enPlace: true, ordre: insertion },
  { nom: 'c of the head', avant: 'a\n1 2 3 4 5 -1', commande: 'c\n5', ordre: (m) => retrait(m, 5),
    lectures: (m, r, nom) => chemin(m, r, nom, 5) },
  { nom: 'c of another node', avant: 'a\n1 2 3 4 5 -1', commande: 'c\n3', ordre: (m) => retrait(m, 3),
    lectures: (m, r, nom) => chemin(m, r, nom, 3) },
  { nom: 'c of the node before the head', avant: 'a\n1 2 3 -1', commande: 'c\n1', ordre: (m) => retrait(m, 1) },
  { nom: 'c of the only node', avant: 'a\n7 -1', commande: 'c\n7', ordre: (m) => retrait(m, 7) },
  { nom: 'a', avant: 'a\n1 2 3 -1', commande: 'a\n4 5 6 7 -1' },
  { nom: 'i', avant: 'a\n1 2 -1', commande: 'i' },
  { nom: 'h', avant: 'a\n1 2 3 -1', commande: 'h' },
  { nom: 'j', avant: 'a\n1 2 3 -1', commande: 'j' },
  { nom: 'd of a value held', avant: 'a\n1 2 3 -1', commande: 'd\n2' },
  { nom: 'd of a value not held', avant: 'a\n1 2 3 -1', commande: 'd\n6' },
  { nom: 'k', avant: 'a\n1 2 3 -1', commande: 'k' },
  { nom: 'e', avant: 'a\n1 2 3 -1', commande: 'e\n4 2 5 -1', lectures: testsDeUnion, second: true },
  { nom: 'f', avant: 'a\n1 2 3 -1', commande: 'f\n3 1 -1', second: true },
  { nom: 'g', avant: 'a\n1 2 3 -1', commande: 'g\n2 -1', second: true },
  { nom: 'e after e, the old second set released', avant: 'e\n8 -1', commande: 'e\n6 -1', second: true },
  { nom: 'g of a set that repeats a value, with nodes made and released', avant: 'a\n1 2 3 -1\nb\n2', ecransAvant: 2,
    commande: 'g\n1 2 3 -1' },
];

test('every step of every command drawn as the replay has memory', async (t) => {
  const page = await ouvrir();
  for (const c of commandes) {
    await t.test(c.nom, async () => {
      const dessins = verifier(await relever(page, c), c, c.nom);
      if (!c.enPlace) return;
      // The ring before keeps its order: each node, the one made too, stands
      // from the first step where it stands after.
      const fin = new Map(dessins[dessins.length - 1].noeuds.map((n) => [n.adresse, n.boite]));
      for (const d of dessins) {
        for (const n of d.noeuds) {
          assert.ok(memeBoite(n.boite, fin.get(n.adresse)), `${c.nom}: ${n.adresse} not in place`);
        }
      }
    });
  }
  await page.close();
});

// Each fault planted in what the page showed, on a command whose order is
// known and on one checked by the replay alone, must fail the checks.
const FAUTES = {
  'a step left out': (r, j) => {
    r.pas.splice(j, 1);
    r.dessins.splice(j + 1, 1);
  },
  'two steps swapped': (r, j) => {
    [r.pas[j], r.pas[j + 1]] = [r.pas[j + 1], r.pas[j]];
  },
  'two steps drawn in each other\'s place': (r, j) => {
    [r.dessins[j], r.dessins[j + 1]] = [r.dessins[j + 1], r.dessins[j]];
  },
  'a box moved': (r, j) => {
    for (const d of r.dessins.slice(j + 1, -1)) d.noeuds[0].boite.x += 12;
  },
  'a jump with no disposition step': (r) => {
    if (r.pas.at(-1).champ !== 'disposition') return;
    r.pas.pop();
    r.dessins.splice(-2, 1);
  },
  'a pointer not drawn': (r) => {
    const d = r.dessins.find((e, k) => k < r.pas.length && e.variables.length > 1);
    d.variables.pop();
  },
  'a pointer drawn onto the next node': (r) => {
    const d = r.dessins.find((e, k) => k < r.pas.length && e.variables.length > 0);
    const v = d.variables[0];
    const autre = d.noeuds.find((n) => n.adresse !== v.vers);
    v.fin = { x: autre.boite.x + autre.boite.l / 2, y: autre.boite.y + autre.boite.h };
  },
  'a read left out, with its drawing': (r) => {
    const k = r.pas.findIndex((p) => (p.champ === 'teste' && p.pile.at(-1).fonction === 'unio') ||
      (p.champ === 'lit' && sous(p, 'supp') && sous(p, 'chercher')));
    r.pas.splice(k, 1);
    r.dessins.splice(k + 1, 1);
  },
};

test('the checks fail on a planted fault', async (t) => {
  const page = await ouvrir();
  for (const c of [commandes.find((c) => c.nom === 'c of another node'), commandes.find((c) => c.nom === 'e')]) {
    const releve = await relever(page, c);
    verifier(structuredClone(releve), c, c.nom);
    // A write's: only the walks checked above tell a read left out.
    const ecrits = releve.pas.flatMap((p, i) => (p.champ === 'lit' || p.champ === 'teste' ? [] : [i]));
    const j = ecrits[Math.floor(ecrits.length / 2)];
    for (const [faute, planter] of Object.entries(FAUTES)) {
      await t.test(`${c.nom}: ${faute}`, () => {
        const r = structuredClone(releve);
        planter(r, j);
        assert.throws(() => verifier(r, c, c.nom), assert.AssertionError);
      });
    }
    if (c.nom !== 'e') continue;
    await t.test(`${c.nom}: the second set drawn whole from the first step`, () => {
      const r = structuredClone(releve);
      r.operandes[1] = r.operande;
      assert.throws(() => verifier(r, c, c.nom), /the second set: the nodes drawn/);
    });
    await t.test(`${c.nom}: the ring built drawn in a row of the ring before`, () => {
      const r = structuredClone(releve);
      const avant = new Set(r.dessinAvant.noeuds.map((n) => n.adresse));
      const d = r.dessins.find((e, k) => k < r.pas.length && e.noeuds.some((n) => !avant.has(n.adresse)) &&
        e.noeuds.some((n) => avant.has(n.adresse)));
      d.noeuds.find((n) => !avant.has(n.adresse)).boite.y = d.noeuds.find((n) => avant.has(n.adresse)).boite.y;
      assert.throws(() => verifierApart(r.dessinAvant, r.ecran, r.dessins.slice(0, -1), c.nom),
        /in a row of the ring before/);
    });
  }
  await page.close();
});

test('the disposition step moves the boxes to their places, animated, and no other step animates them', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 4 5 -1');
  await taper(page, 'c\n3');
  const pas = await page.evaluate(() => window.uens.pas());
  assert.equal(pas.at(-1).champ, 'disposition');
  const animations = (k) => page.evaluate((i) => {
    window.uens.allerAuPas(i);
    const svg = document.querySelector('[data-anneau="courant"]');
    return svg.getAnimations({ subtree: true }).filter((x) => x.id === 'disposition').length;
  }, k);
  for (let k = 1; k < pas.length; ++k) assert.equal(await animations(k), 0, `step ${k} animated`);
  assert.ok(await animations(pas.length) > 0, 'the boxes jump to their places');
  assert.match(await page.textContent('#pas-phrase'), /les maillons prennent leur place dans l'ordre d'affichage/);
  await page.close();
  // Where the reader asks for less motion, they go there at once.
  const calme = await ouvrir({ reducedMotion: 'reduce' });
  await taper(calme, 'a\n1 2 3 4 5 -1');
  await taper(calme, 'c\n3');
  const n = (await calme.evaluate(() => window.uens.pas())).length;
  await calme.evaluate((k) => window.uens.allerAuPas(k), n - 1);
  assert.equal(await calme.evaluate((k) => {
    window.uens.allerAuPas(k);
    const svg = document.querySelector('[data-anneau="courant"]');
    return svg.getAnimations({ subtree: true }).filter((x) => x.id === 'disposition').length;
  }, n), 0);
  await calme.close();
});

test('the control steps back and forth, by groups, says each step, and plays to the end', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  const total = (await page.evaluate(() => window.uens.pas())).length;
  const phrase = () => page.textContent('#pas-phrase');
  await page.waitForFunction((n) => document.getElementById('pas-phrase').textContent.startsWith(`Pas ${n} `), total);
  assert.match(await phrase(), new RegExp(`^Pas ${total} sur ${total} : e ← maillon 9 \\(était maillon 3\\)\\.$`));
  await page.click('#pas-debut');
  assert.equal(await phrase(), `Pas 0 sur ${total} : l'anneau avant la commande.`);
  assert.equal(await page.isDisabled('#pas-precedent'), true);
  await page.click('#pas-suivant');
  await page.click('#pas-suivant');
  assert.equal(await phrase(), `Pas 2 sur ${total} : maillon 9, prec ← maillon 9 (était vide).`);
  await page.click('#adresses');
  await page.waitForFunction(() => document.getElementById('pas-phrase').textContent.includes('0x'));
  const adresse = 'à 0x[0-9a-f]+';
  const avecAdresses = `^Pas 2 sur \\d+ : maillon 9 ${adresse}, prec ← maillon 9 ${adresse} \\(était vide\\)\\.$`;
  assert.match(await phrase(), new RegExp(avecAdresses));
  await page.click('#adresses');
  await page.waitForFunction(() => !document.getElementById('pas-phrase').textContent.includes('0x'));
  await page.click('#pas-precedent');
  assert.match(await phrase(), /^Pas 1 sur \d+ : maillon 9 est créé/);
  assert.match(await page.textContent('#pas-groupe'), /^Groupe 1 sur 2 : insertion : 1 maillon créé, 7 écritures\.$/);
  await page.click('#pas-groupe-suivant');
  assert.match(await phrase(), new RegExp(`^Pas ${total - 1} sur `));
  await page.click('#pas-groupe-suivant');
  assert.match(await phrase(), new RegExp(`^Pas ${total} sur `));
  await page.click('#pas-groupe-precedent');
  assert.match(await phrase(), /^Pas 1 sur /, 'back to the first step of the group before the end');
  assert.match(await page.textContent('#pas-groupe'), /^Groupe 1 sur 2 : insertion/);
  await page.click('#pas-groupe-precedent');
  assert.match(await phrase(), /^Pas 0 sur /);
  // Played, every step is shown in order, then it stops at the end.
  await page.selectOption('#pas-vitesse', '100');
  await page.evaluate(() => {
    window.vus = [];
    const phrase = document.getElementById('pas-phrase');
    new MutationObserver(() => window.vus.push(phrase.textContent.match(/^Pas (\d+)/)?.[1]))
      .observe(phrase, { childList: true, characterData: true, subtree: true });
  });
  await page.click('#pas-lecture');
  assert.equal(await page.getAttribute('#pas-lecture', 'aria-pressed'), 'true');
  await page.waitForFunction(() => document.getElementById('pas-lecture').getAttribute('aria-pressed') === 'false');
  const vus = [...new Set(await page.evaluate(() => window.vus))].map(Number);
  assert.deepEqual(vus, Array.from({ length: total + 1 }, (_, k) => k));
  await page.close();
});

test('a step button that its own press turns off hands the focus to its nearest neighbour still on', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'b\n9');
  await page.waitForFunction(() => !document.getElementById('pas-debut').disabled);
  const focus = () => page.evaluate(() => document.activeElement.id);
  await page.focus('#pas-debut');
  await page.keyboard.press('Enter');
  assert.match(await page.textContent('#pas-phrase'), /^Pas 0 sur /);
  assert.equal(await focus(), 'pas-lecture');
  await page.focus('#pas-fin');
  await page.keyboard.press('Enter');
  assert.equal(await focus(), 'pas-lecture');
  await page.close();
});

test('a key typed while the steps play goes to the end of them first', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'c\n2');
  const avant = await lire(page);
  const total = (await page.evaluate(() => window.uens.pas())).length;
  await page.click('#pas-lecture');
  await page.waitForFunction(() => /^Pas 1 /.test(document.getElementById('pas-phrase').textContent));
  await page.click('#console');
  await page.keyboard.type('k');
  assert.match(await page.textContent('#pas-phrase'), new RegExp(`^Pas ${total} sur ${total} `));
  assert.equal(await page.getAttribute('#pas-lecture', 'aria-pressed'), 'false');
  assert.equal((await lire(page)).html, avant.html);
  const ecrans = (await sortie(page)).split(MARQUE).length;
  await page.keyboard.press('Enter');
  await page.waitForFunction(([n, marque]) => window.uens.sortie().split(marque).length > n, [ecrans, MARQUE]);
  assert.match(await sortie(page), /Cardinalite : 2\n[^]*Choix :$/);
  await page.close();
});

test('a past screen shows its own command\'s steps', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 -1');
  await taper(page, 'b\n5');
  const pasDeB = await page.evaluate(() => window.uens.pas());
  await taper(page, 'c\n1');
  const pasDeC = await page.evaluate(() => window.uens.pas());
  await page.click('#ecran-precedent');
  assert.deepEqual(await page.evaluate(() => window.uens.pas()), pasDeB);
  assert.equal(await page.evaluate(() => window.uens.allerAuPas(1)), true);
  assert.match(await page.textContent('#pas-phrase'), /^Pas 1 sur \d+ : maillon 5 est créé/);
  await page.click('#ecran-dernier');
  await page.waitForFunction(() => !/^Pas 1 /.test(document.getElementById('pas-phrase').textContent));
  assert.deepEqual(await page.evaluate(() => window.uens.pas()), pasDeC);
  assert.match(await page.textContent('#pas-phrase'), new RegExp(`^Pas ${pasDeC.length} sur ${pasDeC.length} : `));
  await page.close();
});

test('on a ring taller than its frame, the frame scrolls to what the step wrote or read', async () => {
  const page = await ouvrir();
  await taper(page, [...Array(180).keys()].map((k) => `b\n${k + 1}`).join('\n'), 180);
  await taper(page, 'c\n100');
  const vu = () => page.evaluate(() => {
    const cadre = document.getElementById('cadre').getBoundingClientRect();
    const r = document.querySelector('#anneau .ecrit, #anneau .libere, #anneau .lu').getBoundingClientRect();
    return r.bottom > cadre.top && r.top < cadre.bottom;
  });
  // The first write and the release, and the walk's last read, of the node
  // taken, 80 nodes along from the head.
  const faits = await page.evaluate(() => window.uens.pas());
  const ecrits = faits.flatMap((p, i) => (p.champ === 'lit' || p.champ === 'teste' ? [] : [i + 1]));
  const lu = faits.findLastIndex((p) => p.champ === 'lit' && sous(p, 'chercher')) + 1;
  for (const k of [ecrits[0], ecrits[4], lu]) {
    assert.equal(await page.evaluate((i) => window.uens.allerAuPas(i), k), true);
    assert.equal(await vu(), true, `step ${k}`);
  }
  await page.close();
});

test('past 200 nodes, the count and the sentence only', async () => {
  const page = await ouvrir();
  await taper(page, [...Array(201).keys()].map((k) => `b\n${k + 1}`).join('\n'), 201);
  await taper(page, 'b\n999');
  // The 8 writes of ins, lier_avant's read of the head's prec, and e.
  await page.waitForFunction(() => document.getElementById('pas-phrase').textContent.startsWith('10 pas'));
  assert.equal(await page.evaluate(() => window.uens.allerAuPas(0)), false);
  assert.equal(await page.isDisabled('#pas-suivant'), true);
  assert.match(await page.textContent('#pas-phrase'),
    /^10 pas : insertion : 1 maillon créé, 7 écritures\. Les pas ne sont/);
  await page.close();
});

const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

for (const schema of ['light', 'dark']) {
  const nom = `axe-core finds no violation beside a step's drawing, a node read, a link written or a node fading`;
  test(`${nom} (${schema})`, async () => {
    const page = await ouvrir({ colorScheme: schema, reducedMotion: 'reduce' });
    await taper(page, 'a\n1 2 3 -1');
    await taper(page, 'c\n2');
    await page.addScriptTag({ path: axe });
    const pas = await page.evaluate(() => window.uens.pas());
    for (const champ of ['lit', 'prec', 'libere']) {
      await page.evaluate((k) => window.uens.allerAuPas(k), pas.findIndex((p) => p.champ === champ) + 1);
      const violations = await page.evaluate(async () => (await window.axe.run('#dessin')).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`));
      assert.deepEqual(violations, [], champ);
    }
    await page.close();
  });
}

// The tree's own files, by the path that a frame gives, from web/.
const lignes = new Map();
function ligneDe(fichier, ligne) {
  if (!lignes.has(fichier)) {
    lignes.set(fichier, readFileSync(new URL(`../../${fichier}`, import.meta.url), 'latin1').split('\n'));
  }
  return lignes.get(fichier)[ligne - 1];
}

// The function that a line is in, as the nearest frame marker at or above
// it names it (a lambda's names the function that it is written in).
function fonctionDe(fichier, ligne) {
  for (let i = ligne; i >= 1; --i) {
    const m = ligneDe(fichier, i).match(/ENS_DCH_CADRE\w*\(([^)]*)\)/);
    if (m) return m[1];
  }
  return null;
}

// Each frame's line does what the frame says: the innermost one the step's
// trace call, each other the call into the next frame (a lambda, named by
// the function it is written in, by a call marked as such).
function verifierPile(p, nom) {
  assert.ok(p.pile.length > 0, `${nom}: no frame`);
  p.pile.forEach((f, i) => {
    assert.deepEqual(Object.keys(f), ['fonction', 'fichier', 'ligne'], `${nom}: a frame's shape`);
    assert.doesNotMatch(f.fichier, /^\//, `${nom}: a path outside the tree`);
    const ligne = ligneDe(f.fichier, f.ligne);
    assert.equal(typeof ligne, 'string', `${nom}: ${f.fichier}:${f.ligne} is no line of the tree`);
    const ou = `${nom}: ${f.fonction} at ${f.fichier}:${f.ligne}: ${ligne}`;
    assert.equal(fonctionDe(f.fichier, f.ligne), f.fonction, `${ou}: a line of another function`);
    if (i === p.pile.length - 1) {
      const appel = { lit: `ENS_DCH_LIRE(`, teste: 'ENS_DCH_TESTE(' }[p.champ] ?? 'tracer(';
      assert.ok(ligne.includes(appel), ou);
      if (p.champ === 'lit') assert.ok(ligne.includes(`, ${p.lu})`), ou);
      return;
    }
    const suivant = p.pile[i + 1].fonction;
    const rappel = p.pile.slice(0, i + 1).some((g) => g.fonction === suivant);
    if (suivant.startsWith('~')) assert.ok(ligne.includes('return'), ou);
    else if (rappel) assert.ok(ligne.includes('ENS_DCH_APPEL(') || ligne.includes('(['), ou);
    else assert.ok(ligne.includes(suivant), ou);
  });
}

const PILES = [
  { nom: 'b', avant: 'a\n1 2 3 -1', commande: 'b\n9', dehors: ['inserer'] },
  { nom: 'c', avant: 'a\n1 2 3 -1', commande: 'c\n2', dehors: ['supprimer', 'texte'] },
  { nom: 'd', avant: 'a\n1 2 3 -1', commande: 'd\n6', dehors: ['app'] },
  { nom: 'e', avant: 'a\n1 2 3 -1', commande: 'e\n3 4 -1' },
  { nom: 'k', avant: 'a\n1 2 3 -1', commande: 'k', dehors: ['cardinal'] },
  { nom: 'e by the course\'s algorithm', avant: 'a\n1 2 3 -1', commande: 'e\n3 4 -1', algorithme: 'definition' },
  { nom: 'g by the course\'s algorithm', avant: 'a\n1 2 3 -1\nb\n2', commande: 'g\n2 5 -1', ecransAvant: 2,
    algorithme: 'definition' },
  { nom: 'j by the course\'s algorithm', avant: 'a\n1 2 3 -1', commande: 'j', algorithme: 'definition' },
];

test('each step names the lines of its chain of calls, outermost first', async (t) => {
  const page = await ouvrir();
  for (const c of PILES) {
    await t.test(c.nom, async () => {
      await page.selectOption('[data-algorithme]', c.algorithme ?? 'bibliotheque');
      await page.click('#console');
      await taper(page, c.avant, c.ecransAvant ?? 1);
      await taper(page, c.commande);
      // The program's steps, without the page's own disposition step, which no code makes.
      const faits = (await page.evaluate(() => window.uens.pas())).filter((p) => p.champ !== 'disposition');
      assert.ok(faits.length > 0);
      faits.forEach((p, j) => verifierPile(p, `${c.nom}, step ${j + 1}`));
      // Every node read through a pointer that the code names; the recycler's walks name none yet.
      const lus = faits.filter((p) => (p.champ === 'lit' || p.champ === 'teste') && p.adresse &&
        p.pile.at(-1).fichier !== 'ens_dch/src/recycleur.cpp');
      assert.ok(lus.length > 0, `${c.nom}: no read`);
      for (const p of lus) {
        assert.ok(Object.values(p.variables).includes(p.adresse), `${c.nom}: a read through no pointer`);
      }
      // From the dialogue's step that runs the command and shows the screen
      // after it, through the command or the screen, to the set's own code.
      const etapes = faits.map((p) => `${p.pile[0].fonction} ${p.pile[0].fichier}`);
      assert.deepEqual([...new Set(etapes)], ['etape dialogue/dialogue.cpp'], `${c.nom}: the outermost frame`);
      const parties = faits.map((p) => p.pile[1]?.fonction);
      assert.ok(parties.every((f) => f === 'commande' || f === 'aff_menu'), `${c.nom}: the command or the screen`);
      if (c.dehors) {
        const dehors = faits.filter((p) => p.champ !== 'e').map((p) => p.pile[2].fonction);
        assert.deepEqual([...new Set(dehors)], c.dehors, `${c.nom}: the frames inside the dialogue's`);
      }
      // A line moved by one is caught.
      const faux = structuredClone(faits[0]);
      faux.pile.at(-1).ligne += 1;
      assert.throws(() => verifierPile(faux, 'planted'), assert.AssertionError);
    });
  }
  await page.close();
});

test('d\'s walk and test said in words, the node read lit; the reads hidden by the filter', async () => {
  const page = await ouvrir();
  await taper(page, 'a\n1 2 3 -1');
  await taper(page, 'd\n6');
  const tous = await page.evaluate(() => window.uens.pas());
  const phrase = () => page.textContent('#pas-phrase');
  assert.deepEqual(tous.map((p) => p.champ), [...Array(tous.length - 1).fill('lit'), 'teste']);
  assert.equal(tous.at(-1).resultat, false);
  const n = tous.length;
  assert.match(await phrase(), new RegExp(`^Pas ${n} sur ${n} : app : 6 est-il dans l'ensemble \\? non\\.$`));
  assert.equal(await page.getAttribute('#pas-phrase', 'data-sorte'), 'lecture');
  await page.evaluate(() => window.uens.allerAuPas(1));
  assert.match(await phrase(), /^Pas 1 sur \d+ : chercher lit maillon 3 : val = 3\.$/);
  assert.deepEqual((await lire(page)).lus, [`val ${tous[0].adresse}`]);
  await page.evaluate(() => window.uens.allerAuPas(2));
  assert.match(await phrase(), /^Pas 2 sur \d+ : trouver lit maillon 3 : suiv = maillon 2\.$/);
  assert.equal(await page.getByRole('checkbox', { name: 'Lectures et tests' }).isChecked(), true);
  await page.uncheck('[data-lectures]');
  assert.deepEqual(await page.evaluate(() => window.uens.pas()), [], 'd writes nothing');
  // The control says its steps again at the next frame.
  await page.waitForFunction(() => document.getElementById('pas-phrase').textContent.startsWith('La commande'));
  assert.match(await phrase(), /^La commande n'a rien écrit/);
  await page.click('#console');
  await taper(page, 'c\n2');
  const ecrits = await page.evaluate(() => window.uens.pas());
  assert.ok(ecrits.length > 0);
  assert.ok(ecrits.every((p) => p.champ !== 'lit' && p.champ !== 'teste'), 'a read shown');
  await page.evaluate(() => window.uens.allerAuPas(1));
  assert.match(await phrase(), /^Pas 1 sur \d+ : maillon 1, prec ← maillon 3 \(était maillon 2\)\.$/);
  await page.check('[data-lectures]');
  const avecLectures = await page.evaluate(() => window.uens.pas());
  assert.deepEqual(ecritures(avecLectures), ecritures(ecrits.map((p) => ({ ...p }))));
  assert.ok(avecLectures.length > ecrits.length);
  await page.close();
});
