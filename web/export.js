// The drawing saved as a file that stands alone: an SVG that carries its own
// presentation in one style block, in a fixed light palette whatever the
// page's scheme, with the second set when it is shown and the legend; and
// the same picture as a PNG. Renderers that ignore dominant-baseline see the
// texts placed by their y instead.

import { SVG, element } from './dessin.js';

const PNG_ECHELLE = 2;  // sharp enough to project
const MARGE = 10;
const LIGNE = 20;  // a legend's row
const CAR = 7.3;  // a legend character, 12 px monospace
const ECHELLE_OPERANDE = 0.8;

// dessin.css and pas.css in the light scheme, without custom properties,
// animations or media queries, which not every renderer knows.
const STYLE = `
.anneau text { fill: #1a1a1a; font-family: monospace; font-size: 13px; text-anchor: middle; }
.anneau .maillon .boite { fill: #fffbe6; stroke: #555; stroke-width: 1.5; }
.anneau .maillon.tete .boite { stroke: #1b5e20; stroke-width: 3.5; }
.anneau .maillon.ancienne-tete .boite { stroke: #1a1a1a; stroke-width: 2.5; stroke-dasharray: 1.5 2.5; }
.anneau .maillon .marque { fill: #8a4b00; stroke: #fff; stroke-width: 1.5; }
.anneau .maillon .separation { stroke: #555; stroke-width: 1; }
.anneau .adresse { font-size: 11px; fill: #4a4a4a; }
.anneau .lien .trait, .anneau .vers-tete .trait { fill: none; stroke-width: 1.6; }
.anneau .lien .pointe, .anneau .vers-tete .pointe { stroke: none; }
.anneau .suiv .trait { stroke: #1f5f9e; }
.anneau .suiv .pointe { fill: #1f5f9e; }
.anneau .prec .trait { stroke: #a4281b; stroke-dasharray: 5 3; }
.anneau .prec .pointe { fill: #a4281b; }
.anneau .coupe .trait { stroke-dasharray: 2 2; }
.anneau .poignee .boite { fill: #fff; stroke: #1b5e20; stroke-width: 2; }
.anneau .poignee .nom { font-weight: bold; text-anchor: end; fill: #1b5e20; }
.anneau .poignee .point { fill: #1b5e20; }
.anneau .poignee .nul { font-size: 11px; }
.anneau .vers-tete .trait { stroke: #1b5e20; }
.anneau .vers-tete .pointe { fill: #1b5e20; }
.anneau .retire .boite { fill: none; stroke: #555; stroke-dasharray: 2 2; }
.anneau .retire .barre { stroke: #1a1a1a; stroke-width: 1.5; }
.anneau .note, .anneau .reste { font-size: 11px; fill: #4a4a4a; }
.anneau .compact { font-family: sans-serif; font-size: 12px; text-anchor: start; }
.anneau .texte-legende { font-size: 12px; text-anchor: start; }
.anneau .phrase-pas { font-size: 12px; font-weight: bold; text-anchor: start; }
.anneau .lien.ecrit .trait, .anneau .poignee.ecrit .boite, .anneau .poignee.ecrit .vers-tete .trait {
  stroke: #6a1b9a; stroke-width: 3.2; }
.anneau .lien.ecrit .pointe, .anneau .poignee.ecrit .vers-tete .pointe { fill: #6a1b9a; }
.anneau .mot-ecrit { font-family: sans-serif; font-size: 10px; font-weight: bold; fill: #6a1b9a; }
.anneau .maillon.cree .boite, .anneau .maillon.val-ecrite .boite { stroke: #6a1b9a; stroke-width: 3; }
.anneau .maillon.lu .boite { stroke: #00695c; stroke-width: 3; stroke-dasharray: 5 2; }
.anneau .mot-lu { font-family: sans-serif; font-size: 10px; font-weight: bold; fill: #00695c; }
.anneau .libere { opacity: 0.7; }
.anneau .libere .boite { fill: none; stroke: #555; stroke-dasharray: 3 2; }
.anneau .poignee .pendant { font-size: 11px; }
.anneau .dessus text { paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
`;

// A drawing's own size, whatever the scale it is shown at.
function taille(svg) {
  const [, , l, h] = svg.getAttribute('viewBox').split(' ').map(Number);
  return { l, h };
}

// A copy of a drawing's content in a group, its texts moved down from their
// centre line to their baseline.
function copie(svg, x, y, echelle) {
  const [vx, vy] = svg.getAttribute('viewBox').split(' ').map(Number);
  const g = element('g', { transform: `translate(${x} ${y}) scale(${echelle}) translate(${-vx} ${-vy})` });
  const originaux = svg.querySelectorAll('text');
  for (const enfant of svg.childNodes) g.appendChild(enfant.cloneNode(true));
  g.querySelectorAll('text').forEach((t, k) => {
    const police = parseFloat(getComputedStyle(originaux[k]).fontSize);
    t.setAttribute('y', Number(t.getAttribute('y')) + 0.35 * police);
  });
  return g;
}

// The lines of a sentence that fit in largeur, cut at spaces, each keeping
// its space so that the text's content is the sentence itself.
export function lignes(phrase, largeur) {
  const max = Math.max(20, Math.floor(largeur / CAR));
  const mots = phrase.split(/(?<= )/);
  const faites = [''];
  for (const mot of mots) {
    if (faites.at(-1).length && (faites.at(-1) + mot).trimEnd().length > max) faites.push('');
    faites[faites.length - 1] += mot;
  }
  return sansMotSeul(faites, max);
}

// The rows with no last word alone on the last row: it takes the word
// before it along, where both fit and that word does not stand alone either.
function sansMotSeul(faites, max) {
  const n = faites.length;
  if (n < 2 || faites[n - 1].trimEnd().includes(' ')) return faites;
  const avant = faites[n - 2].match(/(?<= )\S+ $/)?.[0];
  if (!avant || (avant + faites[n - 1]).trimEnd().length > max) return faites;
  return [...faites.slice(0, n - 2), faites[n - 2].slice(0, -avant.length), avant + faites[n - 1]];
}

// The sentence of the step shown, in a text of as many rows as it takes.
function legendeDuPas(phrase, x, y, largeur) {
  const t = element('text', { x, y, class: 'phrase-pas' });
  const rangs = lignes(phrase, largeur);
  rangs.forEach((rang, k) => {
    element('tspan', { x, y: y + 0.35 * 12 + LIGNE / 2 + k * LIGNE }, t).textContent = rang;
  });
  return { t, hauteur: rangs.length * LIGNE };
}

// The legend's rows: a sample drawn with the drawing's classes, and its words.
const LEGENDE = [
  ['prec', 'prec : en tirets, vers la droite'],
  ['suiv', 'suiv : en trait plein, vers la gauche'],
  ['tete', 'la tête, au bord épais, que désigne e'],
  ['nouveau', 'maillon fait par la dernière commande'],
  ['ancienne', "bord pointillé épais : la tête d'avant la commande"],
  ['retire', 'en pointillés et barré : le maillon retiré'],
];

function echantillon(g, sorte, x, y) {
  const boite = (classe) => element('g', { class: classe }, g);
  const rect = (parent) => element('rect', { x, y: y - 7, width: 30, height: 14, rx: 2, class: 'boite' }, parent);
  if (sorte === 'prec' || sorte === 'suiv') {
    const lien = element('g', { class: `lien ${sorte}` }, g);
    const [de, a] = sorte === 'prec' ? [x, x + 30] : [x + 30, x];
    const pointe = sorte === 'prec' ? a - 7 : a + 7;
    element('path', { class: 'trait', d: `M ${de} ${y} L ${pointe} ${y}` }, lien);
    element('path', { class: 'pointe', d: `M ${a} ${y} L ${pointe} ${y - 3.5} L ${pointe} ${y + 3.5} Z` }, lien);
  } else if (sorte === 'nouveau') {
    element('circle', { cx: x + 15, cy: y, r: 4.5, class: 'marque' }, boite('maillon nouveau'));
  } else if (sorte === 'retire') {
    const r = boite('retire');
    rect(r);
    element('line', { x1: x + 4, y1: y + 5, x2: x + 26, y2: y - 5, class: 'barre' }, r);
  } else {
    rect(boite(sorte === 'tete' ? 'maillon tete' : 'maillon ancienne-tete'));
  }
}

function legende(x, y) {
  const g = element('g', { class: 'legende' });
  LEGENDE.forEach(([sorte, mots], k) => {
    const yk = y + k * LIGNE + LIGNE / 2;
    echantillon(g, sorte, x, yk);
    const t = element('text', { x: x + 40, y: yk + 0.35 * 12, class: 'texte-legende' }, g);
    t.textContent = mots;
  });
  return { g, largeur: 40 + CAR * Math.max(...LEGENDE.map(([, mots]) => mots.length)), hauteur: LIGNE * LEGENDE.length };
}

// The picture of the drawing courant, with operande above it when given
// and phrase, the sentence of the step shown, under it.
// Returns: { texte (the SVG file), largeur, hauteur }.
export function image(courant, operande, phrase = '') {
  const racine = element('svg', { xmlns: SVG, class: 'anneau' });
  element('title', {}, racine).textContent = courant.getAttribute('aria-label');
  if (phrase) element('desc', {}, racine).textContent = phrase;
  element('style', {}, racine).textContent = STYLE;
  const fond = element('rect', { x: 0, y: 0, fill: '#fff' }, racine);
  let y = MARGE;
  let largeur = 0;
  if (operande) {
    const titre = element('text', { x: MARGE, y: y + 12, class: 'texte-legende' }, racine);
    titre.textContent = 'Le second ensemble que la commande a lu :';
    y += LIGNE;
    racine.appendChild(copie(operande, MARGE, y, ECHELLE_OPERANDE));
    y += taille(operande).h * ECHELLE_OPERANDE + MARGE;
    largeur = Math.max(taille(operande).l * ECHELLE_OPERANDE, CAR * 44);
  }
  racine.appendChild(copie(courant, MARGE, y, 1));
  y += taille(courant).h + MARGE;
  const cle = legende(MARGE, y);
  largeur = Math.max(largeur, taille(courant).l, cle.largeur);
  if (phrase) {
    const dit = legendeDuPas(phrase, MARGE, y, largeur);
    racine.appendChild(dit.t);
    y += dit.hauteur + MARGE;
    cle.g.setAttribute('transform', `translate(0 ${dit.hauteur + MARGE})`);
  }
  racine.appendChild(cle.g);
  largeur = Math.ceil(largeur + 2 * MARGE);
  const hauteur = Math.ceil(y + cle.hauteur + MARGE);
  for (const [nom, valeur] of [['width', largeur], ['height', hauteur], ['viewBox', `0 0 ${largeur} ${hauteur}`]]) {
    racine.setAttribute(nom, valeur);
  }
  fond.setAttribute('width', largeur);
  fond.setAttribute('height', hauteur);
  return { texte: new XMLSerializer().serializeToString(racine), largeur, hauteur };
}

export function telecharger(fichier, nom) {
  const lien = document.createElement('a');
  lien.href = URL.createObjectURL(fichier);
  lien.download = nom;
  lien.click();
  URL.revokeObjectURL(lien.href);
}

export function enregistrerSvg(courant, operande, nom, phrase) {
  telecharger(new Blob([image(courant, operande, phrase).texte], { type: 'image/svg+xml' }), `${nom}.svg`);
}

// The same picture drawn by the browser into a canvas.
export async function enregistrerPng(courant, operande, nom, phrase) {
  const { texte, largeur, hauteur } = image(courant, operande, phrase);
  const source = URL.createObjectURL(new Blob([texte], { type: 'image/svg+xml' }));
  const img = new Image();
  img.src = source;
  await img.decode();
  URL.revokeObjectURL(source);
  const toile = document.createElement('canvas');
  toile.width = largeur * PNG_ECHELLE;
  toile.height = hauteur * PNG_ECHELLE;
  toile.getContext('2d').drawImage(img, 0, 0, toile.width, toile.height);
  const png = await new Promise((r) => {
    toile.toBlob(r, 'image/png');
  });
  telecharger(png, `${nom}.png`);
}
