// Draws a ring as SVG from what its nodes hold: a box for each node, in
// display order (from the head's prec to the head) left to right and wrapped
// into rows, and an arrow for each link a node holds, from that node to the
// node it points at. Between two neighbours the prec arrow runs right along
// the upper half and the suiv arrow left along the lower half; the links from
// the end of a row to the start of the next one run through the gap between
// the rows, and the two that close the ring (the head's prec and the first
// node's suiv) go round above everything. The handle is a variable box with
// an arrow to the head. A long ring is drawn compact: the head's prec, the
// head's suiv and the head, and how many stand between; in a narrow frame
// that count takes a row of its own, the head and its suiv the row below. With the addresses shown each
// box reads prec | val | suiv, the addresses its links hold beside its value
// and its own above it.
//
// The drawing is never scaled down to fit (its frame scrolls), so that every
// value keeps its size whatever the ring's; the picture is as large as
// what is drawn in it, labels included.

import { hex } from './memoire.js';

export const SVG = 'http://www.w3.org/2000/svg';

const L = 50;  // a node's value, wide enough for five digits
const H = 26;
const HAUT_LIEN = 7;  // from the box's top (prec) or bottom (suiv) to its arrow
const ECART = 26;  // between two boxes of a row: room for both arrows
const CHIFFRE = 6.7;  // an address's character, 11 px monospace
const BORD_IMAGE = 4;  // around everything drawn, for the strokes
const INTER = 30;  // between two rows: two lanes for the links that wrap
const BANDE = 22;  // above each row when the addresses are shown, clear of the marks
const MARGE = 36;  // left and right, for the links that go round
const HAUT = 26;  // above the first row, for the two lanes of the ring's closing links
const POINTE = 7;  // an arrowhead's length
const RAYON = 4;  // a path's corners
const ECART_RETIRE = L + 36;  // the column left of the first row for a node just taken
const ECART_COMPACT = 110;  // more room where a compact drawing leaves nodes out
const LARGE_COMPACT = 2 * MARGE + 4 * L + 3 * ECART + ECART_COMPACT;  // the compact drawing on one row

// An SVG element with its attributes, added to parent when given.
export function element(nom, attributs, parent) {
  const e = document.createElementNS(SVG, nom);
  for (const [cle, valeur] of Object.entries(attributs)) e.setAttribute(cle, valeur);
  parent?.appendChild(e);
  return e;
}

// Each text's font size and anchor by its class, as dessin.css and pas.css
// set them, so that the picture can be sized to its texts without a layout.
const TAILLES = { val: 13, nom: 13, adresse: 11, note: 11, nul: 11, pendant: 11, 'mot-ecrit': 10, 'mot-lu': 10,
  reste: 11, compact: 12, 'nom-variable': 10 };
const ANCRES = { nom: 'end', compact: 'start' };
const CHASSE = { compact: 0.55 };  // a character's width for its size: sans-serif, else monospace

// What the texts drawn since the start of a drawing take: { x0, y0, x1, y1 }.
let etendue = null;
// The group drawn over everything else in the drawing under way: the words
// that name a step's marks, haloed, so that no arrow hides them.
let dessus = null;

// Widens etendue to a text of n characters centred on y, anchored at x.
function occuper(x, y, classe, n) {
  const nom = classe.split(' ')[0];
  const taille = TAILLES[nom] ?? 13;
  const l = n * taille * (CHASSE[nom] ?? 0.62);
  const debut = { start: x, end: x - l }[ANCRES[nom]] ?? x - l / 2;
  etendue.x0 = Math.min(etendue.x0, debut);
  etendue.x1 = Math.max(etendue.x1, debut + l);
  etendue.y0 = Math.min(etendue.y0, y - taille * 0.6);
  etendue.y1 = Math.max(etendue.y1, y + taille * 0.6);
}

function texte(parent, x, y, classe, contenu) {
  const t = element('text', { x, y, class: classe }, parent);
  t.textContent = contenu;
  occuper(x, y, classe, contenu.length);
  return t;
}

// A path through points, its corners rounded; it starts and ends exactly at
// the first and last points.
function trace(points) {
  let d = `M ${points[0].x} ${points[0].y}`;
  for (let k = 1; k < points.length - 1; ++k) {
    const [a, b, c] = [points[k - 1], points[k], points[k + 1]];
    const r1 = Math.min(RAYON, Math.hypot(b.x - a.x, b.y - a.y) / 2);
    const r2 = Math.min(RAYON, Math.hypot(c.x - b.x, c.y - b.y) / 2);
    const avant = vers(b, a, r1);
    const apres = vers(b, c, r2);
    d += ` L ${avant.x} ${avant.y} Q ${b.x} ${b.y} ${apres.x} ${apres.y}`;
  }
  const fin = points[points.length - 1];
  return `${d} L ${fin.x} ${fin.y}`;
}

// The point at distance d from a towards b.
function vers(a, b, d) {
  const l = Math.hypot(b.x - a.x, b.y - a.y) || 1;
  return { x: a.x + ((b.x - a.x) * d) / l, y: a.y + ((b.y - a.y) * d) / l };
}

// An arrow along points, its head at the last one.
function fleche(parent, points, attributs) {
  const g = element('g', attributs, parent);
  element('path', { d: trace(points), class: 'trait' }, g);
  const fin = points[points.length - 1];
  const base = vers(fin, points[points.length - 2], POINTE);
  const nx = (fin.y - base.y) / 2;  // half the base, square to the path
  const ny = (base.x - fin.x) / 2;
  element('path', { d: `M ${fin.x} ${fin.y} L ${base.x + nx} ${base.y + ny} L ${base.x - nx} ${base.y - ny} Z`,
    class: 'pointe' }, g);
  return g;
}

// Where each drawn node stands: slots in rows of `colonnes`, from (x0, y0),
// each box l wide. A compact drawing on one row leaves a gap in its middle.
class plan {
  constructor(places, colonnes, l, adresses, retire, compact) {
    this.colonnes = colonnes;
    this.compact = compact;
    this.l = l;
    this.pas = l + ECART;
    this.bande = adresses ? BANDE : 0;
    this.x0 = MARGE + (retire ? ECART_RETIRE : 0);
    this.y0 = HAUT + this.bande;
    this.rangs = Math.ceil(places / colonnes);
    this.droite = this.x(Math.min(places, colonnes) - 1) + l;  // the widest row's right edge
  }
  x(place) {
    const colonne = place % this.colonnes;
    const saut = this.compact && this.colonnes === 4 && colonne >= 2 ? ECART_COMPACT : 0;
    return this.x0 + colonne * this.pas + saut;
  }
  y(place) {
    return this.y0 + Math.floor(place / this.colonnes) * (H + INTER + this.bande);
  }
  memeRang(a, b) {
    return Math.floor(a / this.colonnes) === Math.floor(b / this.colonnes);
  }
  get bas() {
    return this.y((this.rangs - 1) * this.colonnes) + H;
  }
}

// The route of a link from the node at place a to the node at place b.
function route(p, sorte, a, b, fermeture) {
  const [xa, ya, xb, yb] = [p.x(a), p.y(a), p.x(b), p.y(b)];
  const l = p.l;
  const haut = HAUT_LIEN;
  const bas = H - HAUT_LIEN;
  const pt = (x, y) => ({ x, y });
  if (fermeture && sorte === 'prec') {
    const voie = p.y0 - p.bande - 10;
    return [pt(xa + l, ya + haut), pt(p.droite + 24, ya + haut), pt(p.droite + 24, voie), pt(xb - 24, voie),
      pt(xb - 24, yb + haut), pt(xb, yb + haut)];
  }
  if (fermeture) {
    const voie = p.y0 - p.bande - 18;
    return [pt(xa, ya + bas), pt(xa - 30, ya + bas), pt(xa - 30, voie), pt(p.droite + 30, voie),
      pt(p.droite + 30, yb + bas), pt(xb + l, yb + bas)];
  }
  if (p.memeRang(a, b)) {
    return sorte === 'prec' ? [pt(xa + l, ya + haut), pt(xb, yb + haut)] : [pt(xa, ya + bas), pt(xb + l, yb + bas)];
  }
  if (sorte === 'prec') {  // from the end of a row to the start of the next
    const voie = ya + H + 20;
    return [pt(xa + l, ya + haut), pt(xa + l + 18, ya + haut), pt(xa + l + 18, voie), pt(xb - 12, voie),
      pt(xb - 12, yb + haut), pt(xb, yb + haut)];
  }
  const voie = yb + H + 10;  // from the start of a row back to the end of the one above
  return [pt(xa, ya + bas), pt(xa - 18, ya + bas), pt(xa - 18, voie), pt(xb + l + 12, voie),
    pt(xb + l + 12, yb + bas), pt(xb + l, yb + bas)];
}

// The route of a link that the display order does not imply, as a step may
// draw: from its side of the box at place a along a lane above the rows
// (prec) or below them (suiv) to the other side of the box at place b, its
// uprights in the gaps between the columns, so that it crosses no box.
function detour(p, sorte, a, b) {
  const [xa, ya, xb, yb] = [p.x(a), p.y(a), p.x(b), p.y(b)];
  const pt = (x, y) => ({ x, y });
  if (sorte === 'prec') {
    const voie = Math.min(ya, yb) - p.bande - 5;
    return [pt(xa + p.l, ya + HAUT_LIEN), pt(xa + p.l + 9, ya + HAUT_LIEN), pt(xa + p.l + 9, voie), pt(xb - 9, voie),
      pt(xb - 9, yb + HAUT_LIEN), pt(xb, yb + HAUT_LIEN)];
  }
  const voie = Math.max(ya, yb) + H + 15;
  const bas = H - HAUT_LIEN;
  return [pt(xa, ya + bas), pt(xa - 9, ya + bas), pt(xa - 9, voie), pt(xb + p.l + 9, voie), pt(xb + p.l + 9, yb + bas),
    pt(xb + p.l, yb + bas)];
}

// Whether a link is one that the display order implies, and which: between
// display neighbours, or one of the two that close the ring.
function sorteDeLien(sorte, de, a, n) {
  if (sorte === 'prec' && a === de + 1) return 'voisin';
  if (sorte === 'suiv' && a === de - 1) return 'voisin';
  if (sorte === 'prec' && de === n - 1 && a === 0) return 'fermeture';
  if (sorte === 'suiv' && de === 0 && a === n - 1) return 'fermeture';
  return 'autre';
}

function maillon(parent, p, place, noeud, options) {
  const classes = ['maillon'];
  if (noeud.tete) classes.push('tete');
  if (noeud.nouveau) classes.push('nouveau');
  if (noeud.ancienneTete) classes.push('ancienne-tete');
  if (noeud.cree) classes.push('cree');
  if (noeud.valEcrite) classes.push('val-ecrite');
  if (noeud.lu || noeud.teste) classes.push('lu');  // read by the step shown, or its value tested
  const lu = noeud.lu ?? (noeud.teste ? 'val' : undefined);
  const g = element('g', { class: classes.join(' '), 'data-val': noeud.val, 'data-adresse': noeud.adr,
    ...(lu ? { 'data-lu': lu } : {}) }, parent);
  const [x, y] = [p.x(place), p.y(place)];
  element('title', {}, g).textContent =
    `maillon ${hex(noeud.adr)} : prec ${hex(noeud.prec)}, val ${noeud.val}, suiv ${hex(noeud.suiv)}`;
  if (options.adresses) texte(g, x + p.l / 2, y - 14, 'adresse', hex(noeud.adr));
  element('rect', { x, y, width: p.l, height: H, rx: 3, class: 'boite' }, g);
  // Named by a word, as a write is, so that colour is never all that tells it.
  if (lu) texte(g, x + p.l / 2, y - 5, 'mot-lu', noeud.teste ? 'testé' : `lu : ${lu}`);
  if (options.adresses) champs(g, x, y, p.l, noeud);
  else texte(g, x + L / 2, y + H / 2, 'val', String(noeud.val));
  if (noeud.nouveau) element('circle', { cx: x + p.l - 1, cy: y + 1, r: 4.5, class: 'marque' }, g);
}

// A box's three fields: the address its prec holds, its value, the address
// its suiv holds.
function champs(g, x, y, l, noeud) {
  const c = (l - L) / 2;
  for (const xs of [x + c, x + c + L]) element('line', { x1: xs, y1: y, x2: xs, y2: y + H, class: 'separation' }, g);
  texte(g, x + c / 2, y + H / 2, 'adresse champ prec', hex(noeud.prec));
  texte(g, x + c + L / 2, y + H / 2, 'val', String(noeud.val));
  texte(g, x + l - c / 2, y + H / 2, 'adresse champ suiv', hex(noeud.suiv));
}

// How wide an address field is for the longest address among the nodes.
function largeurChamp(noeuds) {
  const plusLongue = Math.max(3, ...noeuds.flatMap((m) => [m.adr, m.prec, m.suiv].map((a) => hex(a).length)));
  return Math.ceil(plusLongue * CHIFFRE) + 8;
}

// A node's link to itself, as a node just made holds it: a loop from the
// link's side of the box back onto its top (prec) or bottom (suiv).
function boucle(p, sorte, place) {
  const [x, y] = [p.x(place), p.y(place)];
  const pt = (a, b) => ({ x: a, y: b });
  if (sorte === 'prec') {
    const d = x + p.l;
    return [pt(d, y + HAUT_LIEN), pt(d + 10, y + HAUT_LIEN), pt(d + 10, y - 9), pt(d - 12, y - 9), pt(d - 12, y)];
  }
  return [pt(x, y + H - HAUT_LIEN), pt(x - 10, y + H - HAUT_LIEN), pt(x - 10, y + H + 9), pt(x + 12, y + H + 9),
    pt(x + 12, y + H)];
}

// The word beside the link that the step shown has just written.
// Above the box it stands right of the box's address, when one is shown.
function ecrit(p, sorte, place) {
  const [x, y] = [p.x(place), p.y(place)];
  if (sorte === 'prec') texte(dessus, x + p.l / 2 + (p.bande ? 52 : 0), y - 5, 'mot-ecrit', 'écrit');
  else texte(dessus, x + p.l / 2, y + H + 6, 'mot-ecrit', 'écrit');
}

function lien(parent, p, sorte, noeud, place, placeVers, n) {
  const genre = sorteDeLien(sorte, noeud.i, versDe(noeud, sorte), n);
  const attributs = { class: `lien ${sorte}${noeud.ecrit === sorte ? ' ecrit' : ''}`, ...donneesDe(noeud, sorte) };
  if (noeud.ecrit === sorte) ecrit(p, sorte, place);
  if (place === placeVers) {
    fleche(parent, boucle(p, sorte, place), attributs);
  } else if (genre === 'autre') {
    fleche(parent, detour(p, sorte, place, placeVers), attributs);
  } else {
    fleche(parent, route(p, sorte, place, placeVers, genre === 'fermeture'), attributs);
  }
}

// The links of a compact drawing's ends that lead to the nodes not drawn,
// and in a step's drawing those to a node outside it (attributs: the link's;
// ecrite when the step shown has just written it).
function coupe(parent, p, sorte, place, attributs = {}, ecrite = false) {
  const [x, y] = [p.x(place), p.y(place)];
  const court = ECART - 8;  // short of the next box, which it does not point at
  const points = sorte === 'prec'
    ? [{ x: x + p.l, y: y + HAUT_LIEN }, { x: x + p.l + court, y: y + HAUT_LIEN }]
    : [{ x, y: y + H - HAUT_LIEN }, { x: x - court, y: y + H - HAUT_LIEN }];
  fleche(parent, points, { ...attributs, class: `lien ${sorte} coupe${ecrite ? ' ecrit' : ''}` });
  if (ecrite) ecrit(p, sorte, place);
}

// What stands for the nodes that a compact drawing leaves out.
function reste(parent, x, y, n) {
  const t = element('text', { x, y, class: 'reste' }, parent);
  const [ligne1, ligne2] = [`… ${n - 3} autres maillons …`, `(${n} en tout)`];
  element('tspan', { x, dy: -7 }, t).textContent = ligne1;
  element('tspan', { x, dy: 14 }, t).textContent = ligne2;
  occuper(x, y - 7, 'reste', ligne1.length);
  occuper(x, y + 7, 'reste', ligne2.length);
}

// The handle: a variable box named nom holding the head's address (shown
// when adresse is given), or NULL, or a node released (pendante); l wide;
// ecrite when the step shown has just written it. cible: the bottom of the
// head's box, and when rows stand between, the way round them (dessous,
// below the last row, then up the gap left of the head's column, couloir).
function poignee(parent, x, y, l, variable) {
  const { nom, cible, adresse, ecrite, pendante } = variable;
  const g = element('g', { class: ecrite ? 'poignee ecrit' : 'poignee', 'data-variable': nom }, parent);
  texte(g, x - 6, y + 11, 'nom', nom);
  element('rect', { x, y, width: l, height: 22, rx: 2, class: 'boite' }, g);
  if (ecrite) texte(dessus, x + l + 20, y + 11, 'mot-ecrit', 'écrit');
  if (!cible) {
    texte(g, x + l / 2, y + 11, pendante ? 'pendant' : 'nul', pendante ? 'libéré' : 'NULL');
    return;
  }
  if (adresse === undefined) element('circle', { cx: x + l / 2, cy: y + 11, r: 2.5, class: 'point' }, g);
  else texte(g, x + l / 2, y + 11, 'adresse', hex(adresse));
  const [xa, ya] = [x + l / 2, adresse === undefined ? y + 11 : y];
  const points = cible.dessous === undefined ? [{ x: xa, y: ya }, { x: xa, y: cible.y }]
    : [{ x: xa, y: ya }, { x: xa, y: cible.dessous }, { x: cible.couloir, y: cible.dessous },
      { x: cible.couloir, y: cible.y + 5 }, { x: xa, y: cible.y + 5 }, { x: xa, y: cible.y }];
  fleche(g, points, { class: 'vers-tete' });
}

// The code's pointers that hold the node at place, each named and an arrow
// up onto the box's bottom, over everything else; staggered, so that two
// names side by side stay apart.
function variables(p, place, adr, noms) {
  const [x, y] = [p.x(place), p.y(place)];
  noms.forEach((nom, i) => {
    const xv = x + (p.l * (i + 1)) / (noms.length + 1);
    const bas = y + H + 12 + (i % 2) * 11;
    const g = element('g', { class: 'variable', 'data-variable': nom, 'data-vers-adresse': adr }, dessus);
    texte(g, xv, bas + 6, 'nom-variable', nom);
    fleche(g, [{ x: xv, y: bas }, { x: xv, y: y + H }], {});
  });
}

// A node that the step shown has just released, fading where it stood.
function fantome(parent, p, place, f) {
  const g = element('g', { class: 'libere', 'data-libere-adresse': f.adr }, parent);
  const [x, y] = [p.x(place), p.y(place)];
  element('rect', { x, y, width: p.l, height: H, rx: 3, class: 'boite' }, g);
  texte(g, x + p.l / 2, y + H / 2, 'val', String(f.val));
  texte(dessus, x + p.l / 2, y + H + 9, 'note', 'libéré');
}

// The node just taken, left of the last row, beside the head that the
// frame scrolls to.
function retire(parent, p, r) {
  const g = element('g', { class: 'retire', 'data-val': r.val }, parent);
  const [x, y] = [MARGE - 8, p.y((p.rangs - 1) * p.colonnes)];
  element('rect', { x, y, width: L, height: H, rx: 3, class: 'boite' }, g);
  texte(g, x + L / 2, y + H / 2, 'val', String(r.val));
  element('line', { x1: x + 6, y1: y + H - 5, x2: x + L - 6, y2: y + 5, class: 'barre' }, g);
  texte(g, x + L / 2, y + H + 13, 'note', 'retiré');
  if (r.etaitTete) texte(g, x + L / 2, y + H + 26, 'note', 'ancienne tête');
}

// What a step's drawing says of a link to a node that it does not draw.
// The display index of the node that m's link sorte points at, undefined
// for a node not drawn.
const versDe = (m, sorte) => m[sorte === 'prec' ? 'iPrec' : 'iSuiv'];

// What the tests read of a link: the nodes it joins, by display index when
// drawn, and by address.
function donneesDe(m, sorte) {
  const vers = versDe(m, sorte);
  return { 'data-lien': sorte, 'data-de': m.i, ...(vers === undefined ? {} : { 'data-vers': vers }),
    'data-de-adresse': m.adr, 'data-vers-adresse': m[sorte] };
}

// The text that names a drawing: the set in display order and its head;
// when court, no more than the first and last few values of a long ring.
export function resume(vue, nom, court = false) {
  const n = vue.taille;
  if (n === 0) return `[ ], ${nom} vaut NULL`;
  const valeurs = vue.noeuds.map((m) => m.val);
  const tete = valeurs[valeurs.length - 1];
  if (vue.compact) return `forme compacte, ${n} maillons : [ ${valeurs[0]} … ${valeurs[1]} ${tete} ], tête ${tete}`;
  if (court && n > 12) {
    return `${n} maillons : [ ${valeurs.slice(0, 3).join(' ')} … ${valeurs.slice(-3).join(' ')} ], tête ${tete}`;
  }
  return `[ ${valeurs.join(' ')} ], tête ${tete}`;
}

// Draws vue into svg. vue: { taille, compact, retire, noeuds } with noeuds in
// display order, each { i, adr, prec, suiv, iPrec, iSuiv, val, tete,
// nouveau, ancienneTete } (iPrec, iSuiv: the display index of the node that
// the link points at). A step's vue (pas.js) also has etapes, fantomes (the
// node just released), pendante, teteEcrite and variables (the code's
// pointers, [{ nom, adr }]) and apart (the display index from which a ring
// built apart from the ring before starts a row of its own), and its nodes
// ecrit (the link just written), valEcrite and cree. options: { largeur (px available),
// echelle, nom (of the handle), adresses, titre (of the accessible name) }.
export function dessiner(svg, vue, options) {
  const depart = etapes.get(svg) && !vue.etapes ? positions(svg) : null;
  etapes.set(svg, Boolean(vue.etapes));
  svg.replaceChildren();
  etendue = { x0: 0, y0: 0, x1: 0, y1: 0 };
  dessus = element('g', { class: 'dessus' });
  const echelle = options.echelle ?? 1;
  const n = vue.taille;
  const champ = options.adresses && n > 0 ? largeurChamp(vue.noeuds) : 0;
  const l = L + 2 * champ;
  const utile = options.largeur / echelle - (vue.retire ? ECART_RETIRE : 0);
  const { places, colonnes, place } = vue.compact ? compacte(n, utile) : enRangs(n, utile, l, vue.apart);
  const p = new plan(Math.max(places, 1), colonnes, l, options.adresses && n > 0, vue.retire, vue.compact);
  const liens = element('g', { class: 'liens' }, svg);
  const noeuds = element('g', { class: 'maillons' }, svg);
  const ou = new Map(vue.noeuds.map((m) => [m.i, place(m.i)]));
  for (const m of vue.noeuds) {
    maillon(noeuds, p, place(m.i), m, options);
    for (const sorte of ['prec', 'suiv']) {
      const cible = ou.get(versDe(m, sorte));
      if (cible !== undefined) lien(liens, p, sorte, m, place(m.i), cible, n);
      else if (!vue.etapes) coupe(liens, p, sorte, place(m.i));
      else if (m[sorte]) coupe(liens, p, sorte, place(m.i), donneesDe(m, sorte), m.ecrit === sorte);
    }
  }
  for (const f of vue.fantomes ?? []) fantome(noeuds, p, place(f.i), f);
  const placeDe = new Map(vue.noeuds.map((m) => [m.adr, place(m.i)]));
  for (const [adr, vs] of grouperParNoeud(vue.variables ?? [])) {
    if (placeDe.has(adr)) variables(p, placeDe.get(adr), adr, vs.map((v) => v.nom));
  }
  if (vue.compact && colonnes === 4) reste(svg, (p.x(0) + p.l + ECART + p.x(2)) / 2, p.y0 + H / 2, n);
  if (vue.compact && colonnes === 2) reste(svg, (p.x(0) + p.droite) / 2, p.y(2) + H / 2, n);
  if (vue.retire) retire(svg, p, vue.retire);
  const lPoignee = champ || 40;
  const tete = vue.noeuds.find((m) => m.tete) ?? vue.fantomes?.find((f) => f.tete);
  const xTete = Math.max(tete ? p.x(place(tete.i)) + (p.l - lPoignee) / 2 : p.x0, 14 + 8 * options.nom.length);
  const yPoignee = n === 0 ? p.y0 : p.bas + 24;
  const cible = tete ? { y: p.y(place(tete.i)) + H } : null;
  const enDessous = (m) => p.y(place(m.i)) + H > cible.y;  // a box between the head and its handle
  if (cible && [...vue.noeuds, ...(vue.fantomes ?? [])].some(enDessous)) {
    Object.assign(cible, { dessous: p.bas + 8, couloir: p.x(place(tete.i)) - ECART / 2 });
  }
  poignee(svg, xTete, yPoignee, lPoignee, { nom: options.nom, cible,
    adresse: options.adresses && tete ? tete.adr : undefined, ecrite: vue.teteEcrite, pendante: vue.pendante });
  if (dessus.hasChildNodes()) svg.appendChild(dessus);
  let hauteur = yPoignee + 22 + 10;
  if (vue.compact) {
    texte(svg, MARGE - 20, hauteur + 6, 'compact', `Forme compacte : ${n} maillons ; seuls la tête,`);
    texte(svg, MARGE - 20, hauteur + 22, 'compact', 'son prec et son suiv sont dessinés.');
    hauteur += 32;
  }
  cadrer(svg, Math.max(p.droite + MARGE, xTete + lPoignee + 20), hauteur, echelle);
  svg.setAttribute('aria-label', `${options.titre} : ${resume(vue, options.nom)}`);
  if (depart) disposer(svg, depart);
}

// Whether each drawing's picture is a step's, by its svg: the screen drawn
// after a step's drawing moves the boxes from where the step drew them.
const etapes = new WeakMap();
const DUREE_DISPOSITION = 700;  // ms

// Returns: where each box of svg stands, by its node's address.
function positions(svg) {
  const ou = new Map();
  for (const g of svg.querySelectorAll('.maillon[data-adresse]')) {
    const r = g.querySelector('.boite');
    ou.set(g.dataset.adresse, { x: Number(r.getAttribute('x')), y: Number(r.getAttribute('y')) });
  }
  return ou;
}

// Effects: each box that stood elsewhere in the step's drawing moves from
// there to its place, and the links, which do not move, fade in; no
// animation where the reader asks for less motion. The picture's own
// attributes stay those of the screen's drawing.
function disposer(svg, depart) {
  if (typeof svg.animate !== 'function' || window.matchMedia?.('(prefers-reduced-motion: reduce)').matches) return;
  const options = { duration: DUREE_DISPOSITION, easing: 'ease-in-out', id: 'disposition' };
  let bouge = false;
  for (const [adresse, ici] of positions(svg)) {
    const la = depart.get(adresse);
    if (!la || (la.x === ici.x && la.y === ici.y)) continue;
    bouge = true;
    const g = svg.querySelector(`.maillon[data-adresse="${adresse}"]`);
    g.animate([{ transform: `translate(${la.x - ici.x}px, ${la.y - ici.y}px)` }, { transform: 'none' }], options);
  }
  if (bouge) svg.querySelector('.liens')?.animate([{ opacity: 0 }, { opacity: 1 }], options);
}

// The pointers by the node they hold, in the order they come.
function grouperParNoeud(vs) {
  const m = new Map();
  for (const v of vs) m.set(v.adr, [...(m.get(v.adr) ?? []), v]);
  return m;
}

// The slots of n nodes in rows as wide as a frame utile wide takes, boxes l
// wide; from display index apart on, when given, on a row of their own.
function enRangs(n, utile, l, apart) {
  const colonnes = Math.max(1, Math.min(n, Math.floor((utile - 2 * MARGE + ECART) / (l + ECART))));
  if (apart === null || apart === undefined || apart >= n) return { places: n, place: (i) => i, colonnes };
  const saut = Math.ceil(apart / colonnes) * colonnes - apart;
  return { places: n + saut, place: (i) => (i < apart ? i : i + saut), colonnes };
}

// The slots of a compact drawing of n nodes in a frame utile wide: on one
// row, or in a narrow frame the first node, the count, then the head's prec
// and the head.
function compacte(n, utile) {
  if (utile >= LARGE_COMPACT) return { places: 4, colonnes: 4, place: (i) => ({ 0: 0, [n - 2]: 2, [n - 1]: 3 }[i]) };
  return { places: 6, colonnes: 2, place: (i) => ({ 0: 0, [n - 2]: 4, [n - 1]: 5 }[i]) };
}

// Sizes the picture to the plan's extent, widened to the texts drawn
// beyond it, so that no label is cut off.
function cadrer(svg, largeur, hauteur, echelle) {
  const [x0, y0] = [Math.min(0, etendue.x0 - BORD_IMAGE), Math.min(0, etendue.y0 - BORD_IMAGE)];
  const l = Math.max(largeur, etendue.x1 + BORD_IMAGE) - x0;
  const h = Math.max(hauteur, etendue.y1 + BORD_IMAGE) - y0;
  svg.setAttribute('viewBox', `${x0} ${y0} ${l} ${h}`);
  svg.setAttribute('width', l * echelle);
  svg.setAttribute('height', h * echelle);
}
