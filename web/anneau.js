// Draws a ring as SVG: its nodes around a circle in display order (from the
// head's prec round to the head, clockwise from the top), each with its
// value, the head marked, and the suiv and prec links between neighbours.
// A ring of more than `plein` nodes is drawn compact: the head's prec, the
// head's suiv and the head, and how many nodes stand between.

const SVG = 'http://www.w3.org/2000/svg';

function element(nom, attributs, parent) {
  const e = document.createElementNS(SVG, nom);
  for (const [cle, valeur] of Object.entries(attributs)) e.setAttribute(cle, valeur);
  if (parent) parent.appendChild(e);
  return e;
}

function fleches(svg) {
  const defs = element('defs', {}, svg);
  for (const sorte of ['suiv', 'prec']) {
    const m = element('marker', { id: `pointe-${sorte}`, viewBox: '0 0 10 10', refX: 9, refY: 5,
      markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse' }, defs);
    element('path', { d: 'M 0 0 L 10 5 L 0 10 z', class: sorte }, m);
  }
}

// A curved link from a to b, bent to one side (+1 or -1) of the chord.
function lien(svg, a, b, cote, sorte, rayonNoeud) {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const d = Math.hypot(dx, dy) || 1;
  const ux = dx / d;
  const uy = dy / d;
  const debut = { x: a.x + ux * rayonNoeud, y: a.y + uy * rayonNoeud };
  const fin = { x: b.x - ux * rayonNoeud, y: b.y - uy * rayonNoeud };
  const courbe = Math.min(30, d / 3) * cote;
  const cx = (debut.x + fin.x) / 2 - uy * courbe;
  const cy = (debut.y + fin.y) / 2 + ux * courbe;
  element('path', { d: `M ${debut.x} ${debut.y} Q ${cx} ${cy} ${fin.x} ${fin.y}`, class: `lien ${sorte}`,
    'marker-end': `url(#pointe-${sorte})`, 'data-lien': sorte }, svg);
}

// A link from a node back to itself, for the one-node ring.
function boucle(svg, p, sorte, cote, rayonNoeud) {
  const y = p.y - rayonNoeud;
  const x1 = p.x - 8 * cote;
  const x2 = p.x + 8 * cote;
  element('path', { d: `M ${x1} ${y} C ${x1 - 40 * cote} ${y - 70} ${x2 + 40 * cote} ${y - 70} ${x2} ${y}`,
    class: `lien ${sorte}`, 'marker-end': `url(#pointe-${sorte})`, 'data-lien': sorte }, svg);
}

function noeud(svg, p, valeur, tete, rayonNoeud) {
  const g = element('g', { class: tete ? 'maillon tete' : 'maillon', 'data-val': valeur }, svg);
  element('circle', { cx: p.x, cy: p.y, r: rayonNoeud }, g);
  const t = element('text', { x: p.x, y: p.y }, g);
  t.textContent = String(valeur);
  return g;
}

// The handle e, at the centre, points at the head.
function poignee(svg, p) {
  element('line', { x1: 0, y1: 0, x2: p.x * 0.8, y2: p.y * 0.8, class: 'poignee-ligne' }, svg);
  element('text', { x: 0, y: 22, class: 'poignee' }, svg).textContent = 'e (tête)';
}

// anneau: { taille, valeur(i) } with i in display order, the head last.
export function dessiner(svg, anneau, plein = 200) {
  svg.replaceChildren();
  fleches(svg);
  const n = anneau.taille;
  if (n === 0) {
    const t = element('text', { x: 0, y: 40, class: 'nul' }, svg);
    t.textContent = 'e = NULL : l\'ensemble vide';
    return;
  }
  // Indices in display order of the nodes drawn, and a gap where others stand.
  const compact = n > plein;
  const indices = compact ? [0, n - 2, n - 1] : [...Array(n).keys()];
  const places = compact ? 4 : n;
  const rayon = n === 1 ? 150 : 230;  // room above a lone node for its two loops
  const rayonNoeud = Math.max(7, Math.min(24, (Math.PI * rayon) / places - 2));
  // Clockwise from the top, the head last, just left of the top.
  const position = (k) => {
    const angle = -Math.PI / 2 + (2 * Math.PI * (k + 1)) / places;
    return { x: rayon * Math.cos(angle), y: rayon * Math.sin(angle) };
  };
  const points = indices.map((i, k) => position(compact && k > 0 ? k + 1 : k));
  if (n === 1) {
    boucle(svg, points[0], 'suiv', 1, rayonNoeud);
    boucle(svg, points[0], 'prec', -1, rayonNoeud);
  } else {
    // Of two display neighbours a and b, a's prec is b and b's suiv is a.
    for (let k = 0; k < points.length; ++k) {
      const a = points[k];
      const b = points[(k + 1) % points.length];
      if (compact && k === 0) continue;  // the gap between the head's prec and its suiv
      lien(svg, b, a, 1, 'suiv', rayonNoeud);
      lien(svg, a, b, 1, 'prec', rayonNoeud);
    }
  }
  if (compact) {
    const milieu = position(1);
    const t = element('text', { x: milieu.x, y: milieu.y, class: 'reste' }, svg);
    t.textContent = `… ${n - 3} autres maillons … (${n} en tout)`;
  }
  points.forEach((p, k) => noeud(svg, p, anneau.valeur(indices[k]), k === points.length - 1, rayonNoeud));
  poignee(svg, points[points.length - 1]);
}
