// Draws a ring as SVG from what its nodes hold: a box for each node, in
// display order (from the head's prec to the head) left to right and wrapped
// into rows, and an arrow for each link a node holds, from that node to the
// node it points at. Between two neighbours the prec arrow runs right along
// the upper half and the suiv arrow left along the lower half; the links from
// the end of a row to the start of the next one run through the gap between
// the rows, and the two that close the ring (the head's prec and the first
// node's suiv) go round above everything. The handle is a variable box with
// an arrow to the head. A long ring is drawn compact: the head's prec, the
// head's suiv and the head, and how many stand between.
//
// The drawing is never scaled down to fit (its frame scrolls), so that every
// value keeps its size whatever the ring's.

const SVG = 'http://www.w3.org/2000/svg';

const L = 50;  // a node's box, wide enough for five digits
const H = 26;
const HAUT_LIEN = 7;  // from the box's top (prec) or bottom (suiv) to its arrow
const ECART = 26;  // between two boxes of a row: room for both arrows
const PAS = L + ECART;
const INTER = 30;  // between two rows: two lanes for the links that wrap
const BANDE = 22;  // above each row when the addresses are shown, clear of the marks
const MARGE = 36;  // left and right, for the links that go round
const HAUT = 26;  // above the first row, for the two lanes of the ring's closing links
const POINTE = 7;  // an arrowhead's length
const RAYON = 4;  // a path's corners
const ECART_RETIRE = L + 36;  // the column left of the first row for a node just taken
const ECART_COMPACT = 110;  // more room where a compact drawing leaves nodes out

function element(nom, attributs, parent) {
  const e = document.createElementNS(SVG, nom);
  for (const [cle, valeur] of Object.entries(attributs)) e.setAttribute(cle, valeur);
  if (parent) parent.appendChild(e);
  return e;
}

function texte(parent, x, y, classe, contenu) {
  const t = element('text', { x, y, class: classe }, parent);
  t.textContent = contenu;
  return t;
}

const hex = (adresse) => `0x${adresse.toString(16)}`;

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

// Where each drawn node stands: slots in rows of `colonnes`, from (x0, y0).
class plan {
  constructor(places, colonnes, adresses, retire, compact) {
    this.colonnes = colonnes;
    this.compact = compact;
    this.bande = adresses ? BANDE : 0;
    this.x0 = MARGE + (retire ? ECART_RETIRE : 0);
    this.y0 = HAUT + this.bande;
    this.rangs = Math.ceil(places / colonnes);
    this.droite = this.x(Math.min(places, colonnes) - 1) + L;  // the widest row's right edge
  }
  x(place) {
    return this.x0 + (place % this.colonnes) * PAS + (this.compact && place >= 2 ? ECART_COMPACT : 0);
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
  const haut = HAUT_LIEN;
  const bas = H - HAUT_LIEN;
  const pt = (x, y) => ({ x, y });
  if (fermeture && sorte === 'prec') {
    const voie = p.y0 - p.bande - 10;
    return [pt(xa + L, ya + haut), pt(p.droite + 24, ya + haut), pt(p.droite + 24, voie), pt(xb - 24, voie),
      pt(xb - 24, yb + haut), pt(xb, yb + haut)];
  }
  if (fermeture) {
    const voie = p.y0 - p.bande - 18;
    return [pt(xa, ya + bas), pt(xa - 30, ya + bas), pt(xa - 30, voie), pt(p.droite + 30, voie),
      pt(p.droite + 30, yb + bas), pt(xb + L, yb + bas)];
  }
  if (p.memeRang(a, b)) {
    return sorte === 'prec' ? [pt(xa + L, ya + haut), pt(xb, yb + haut)] : [pt(xa, ya + bas), pt(xb + L, yb + bas)];
  }
  if (sorte === 'prec') {  // from the end of a row to the start of the next
    const voie = ya + H + 20;
    return [pt(xa + L, ya + haut), pt(xa + L + 18, ya + haut), pt(xa + L + 18, voie), pt(xb - 12, voie),
      pt(xb - 12, yb + haut), pt(xb, yb + haut)];
  }
  const voie = yb + H + 10;  // from the start of a row back to the end of the one above
  return [pt(xa, ya + bas), pt(xa - 18, ya + bas), pt(xa - 18, voie), pt(xb + L + 12, voie),
    pt(xb + L + 12, yb + bas), pt(xb + L, yb + bas)];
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
  const g = element('g', { class: classes.join(' '), 'data-val': noeud.val, 'data-adresse': noeud.adr }, parent);
  const [x, y] = [p.x(place), p.y(place)];
  element('title', {}, g).textContent =
    `maillon ${hex(noeud.adr)} : prec ${hex(noeud.prec)}, val ${noeud.val}, suiv ${hex(noeud.suiv)}`;
  element('rect', { x, y, width: L, height: H, rx: 3, class: 'boite' }, g);
  texte(g, x + L / 2, y + H / 2, 'val', String(noeud.val));
  if (noeud.nouveau) element('circle', { cx: x + L - 1, cy: y + 1, r: 4.5, class: 'marque' }, g);
  if (options.adresses) texte(g, x + L / 2, y - 14, 'adresse', hex(noeud.adr));
}

// A node's link to itself, as a node just made holds it: a loop from the
// link's side of the box back onto its top (prec) or bottom (suiv).
function boucle(p, sorte, place) {
  const [x, y] = [p.x(place), p.y(place)];
  const pt = (a, b) => ({ x: a, y: b });
  if (sorte === 'prec') {
    return [pt(x + L, y + HAUT_LIEN), pt(x + L + 10, y + HAUT_LIEN), pt(x + L + 10, y - 9), pt(x + L - 12, y - 9),
      pt(x + L - 12, y)];
  }
  return [pt(x, y + H - HAUT_LIEN), pt(x - 10, y + H - HAUT_LIEN), pt(x - 10, y + H + 9), pt(x + 12, y + H + 9),
    pt(x + 12, y + H)];
}

// The word beside the link that the step shown has just written.
function ecrit(parent, p, sorte, place) {
  const [x, y] = [p.x(place), p.y(place)];
  texte(parent, x + L / 2, sorte === 'prec' ? y - 5 : y + H + 6, 'mot-ecrit', 'écrit');
}

function lien(parent, p, sorte, noeud, place, placeVers, n) {
  const genre = sorteDeLien(sorte, noeud.i, noeud[sorte === 'prec' ? 'iPrec' : 'iSuiv'], n);
  const attributs = { class: `lien ${sorte}${noeud.ecrit === sorte ? ' ecrit' : ''}`, 'data-lien': sorte,
    'data-de': noeud.i, 'data-vers': noeud[sorte === 'prec' ? 'iPrec' : 'iSuiv'], 'data-de-adresse': noeud.adr,
    'data-vers-adresse': noeud[sorte] };
  if (noeud.ecrit === sorte) ecrit(parent, p, sorte, place);
  if (place === placeVers) {
    fleche(parent, boucle(p, sorte, place), attributs);
  } else if (genre === 'autre') {
    const [xa, ya, xb, yb] = [p.x(place), p.y(place), p.x(placeVers), p.y(placeVers)];
    fleche(parent, [{ x: xa + L / 2, y: ya + H / 2 }, { x: xb + L / 2, y: yb }], attributs);
  } else {
    fleche(parent, route(p, sorte, place, placeVers, genre === 'fermeture'), attributs);
  }
}

// The links of a compact drawing's ends that lead to the nodes not drawn,
// and in a step's drawing those to a node outside it (attributs: the link's).
function coupe(parent, p, sorte, place, attributs = {}) {
  const [x, y] = [p.x(place), p.y(place)];
  const points = sorte === 'prec'
    ? [{ x: x + L, y: y + HAUT_LIEN }, { x: x + L + ECART, y: y + HAUT_LIEN }]
    : [{ x, y: y + H - HAUT_LIEN }, { x: x - ECART, y: y + H - HAUT_LIEN }];
  fleche(parent, points, { ...attributs, class: `lien ${sorte} coupe` });
}

// What stands for the nodes that a compact drawing leaves out.
function reste(parent, x, y, n) {
  const t = element('text', { x, y, class: 'reste' }, parent);
  element('tspan', { x, dy: -7 }, t).textContent = `… ${n - 3} autres maillons …`;
  element('tspan', { x, dy: 14 }, t).textContent = `(${n} en tout)`;
}

// The handle: a variable box named nom holding the head's address, or NULL;
// ecrite when the step shown has just written it.
function poignee(parent, x, y, nom, cible, ecrite, pendante) {
  const g = element('g', { class: ecrite ? 'poignee ecrit' : 'poignee' }, parent);
  texte(g, x - 6, y + 11, 'nom', nom);
  element('rect', { x, y, width: 40, height: 22, rx: 2, class: 'boite' }, g);
  if (cible) {
    element('circle', { cx: x + 20, cy: y + 11, r: 2.5, class: 'point' }, g);
    fleche(g, [{ x: x + 20, y: y + 11 }, { x: x + 20, y: cible.y }], { class: 'vers-tete' });
  } else {
    texte(g, x + 20, y + 11, pendante ? 'pendant' : 'nul', pendante ? 'libéré' : 'NULL');
  }
}

// A node that the step shown has just released, fading where it stood.
function fantome(parent, p, place, f) {
  const g = element('g', { class: 'libere', 'data-libere-adresse': f.adr }, parent);
  const [x, y] = [p.x(place), p.y(place)];
  element('rect', { x, y, width: L, height: H, rx: 3, class: 'boite' }, g);
  texte(g, x + L / 2, y + H / 2, 'val', String(f.val));
  texte(g, x + L / 2, y + H + 9, 'note', 'libéré');
}

function retire(parent, p, r) {
  const g = element('g', { class: 'retire', 'data-val': r.val }, parent);
  const [x, y] = [MARGE - 8, p.y0];
  element('rect', { x, y, width: L, height: H, rx: 3, class: 'boite' }, g);
  texte(g, x + L / 2, y + H / 2, 'val', String(r.val));
  element('line', { x1: x + 6, y1: y + H - 5, x2: x + L - 6, y2: y + 5, class: 'barre' }, g);
  texte(g, x + L / 2, y + H + 13, 'note', 'retiré');
  if (r.etaitTete) texte(g, x + L / 2, y + H + 26, 'note', 'ancienne tête');
}

// What a step's drawing says of a link to a node that it does not draw.
const liensDehors = (m, sorte) => ({ 'data-lien': sorte, 'data-de': m.i, 'data-de-adresse': m.adr,
  'data-vers-adresse': m[sorte] });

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
// the link points at). options: { largeur (px available), echelle, nom (of
// the handle), adresses, titre (of the accessible name) }.
export function dessiner(svg, vue, options) {
  svg.replaceChildren();
  const echelle = options.echelle ?? 1;
  const n = vue.taille;
  const places = vue.compact ? 4 : n;
  const place = (i) => (vue.compact ? { 0: 0, [n - 2]: 2, [n - 1]: 3 }[i] : i);
  const utile = options.largeur / echelle - 2 * MARGE - (vue.retire ? ECART_RETIRE : 0) + ECART;
  const colonnes = vue.compact ? 4 : Math.max(1, Math.min(n, Math.floor(utile / PAS)));
  const p = new plan(Math.max(places, 1), colonnes, options.adresses && n > 0, vue.retire, vue.compact);
  const liens = element('g', { class: 'liens' }, svg);
  const noeuds = element('g', { class: 'maillons' }, svg);
  const ou = new Map(vue.noeuds.map((m) => [m.i, place(m.i)]));
  for (const m of vue.noeuds) {
    maillon(noeuds, p, place(m.i), m, options);
    for (const sorte of ['prec', 'suiv']) {
      const cible = ou.get(m[sorte === 'prec' ? 'iPrec' : 'iSuiv']);
      if (cible !== undefined) lien(liens, p, sorte, m, place(m.i), cible, n);
      else if (!vue.etapes) coupe(liens, p, sorte, place(m.i));
      else if (m[sorte]) coupe(liens, p, sorte, place(m.i), liensDehors(m, sorte));
    }
  }
  for (const f of vue.fantomes ?? []) fantome(noeuds, p, place(f.i), f);
  if (vue.compact) reste(svg, (p.x(0) + L + p.x(2)) / 2, p.y0 + H / 2, n);
  if (vue.retire) retire(svg, p, vue.retire);
  const tete = vue.noeuds.find((m) => m.tete) ?? vue.fantomes?.find((f) => f.tete);
  const xTete = Math.max(tete ? p.x(place(tete.i)) + L / 2 - 20 : p.x0, 14 + 8 * options.nom.length);
  const yPoignee = n === 0 ? p.y0 : p.bas + 24;
  poignee(svg, xTete, yPoignee, options.nom, tete ? { y: p.y(place(tete.i)) + H } : null, vue.teteEcrite,
    vue.pendante);
  let hauteur = yPoignee + 22 + 10;
  if (vue.compact) {
    texte(svg, MARGE - 20, hauteur + 6, 'compact', `Forme compacte : ${n} maillons ; seuls la tête,`);
    texte(svg, MARGE - 20, hauteur + 22, 'compact', 'son prec et son suiv sont dessinés.');
    hauteur += 32;
  }
  const largeur = Math.max(p.droite + MARGE, xTete + 60);
  svg.setAttribute('viewBox', `0 0 ${largeur} ${hauteur}`);
  svg.setAttribute('width', largeur * echelle);
  svg.setAttribute('height', hauteur * echelle);
  svg.setAttribute('aria-label', `${options.titre} : ${resume(vue, options.nom)}`);
}
