// The rings read from the program's memory through the module's exports:
// the current set and the second set that a command read, node by node,
// each with its address, its value and the links that it holds, and what
// changed since the screen before. Each screen's rings are kept as they were
// read while they are short, what the drawing needs of them worked out only
// for a screen that is shown; a long ring's screen keeps only that.

// Past this many nodes a ring is drawn compact, and its steps are not drawn.
export const PLEIN = 200;

// An address as the page writes it.
export const hex = (adresse) => `0x${adresse.toString(16)}`;

// The addresses of a ring's nodes in display order, from the head's prec to
// the head, walking prec as the display does, their values and the nodes
// their suiv links point at. Each node's prec is the next one in that order.
export function parcourir(module, quel) {
  const tete = module._uens_tete(quel) >>> 0;
  const ordre = [];
  const valeurs = [];
  const suivs = [];
  if (tete === 0) return { ordre, valeurs, suivs };
  let m = tete;
  do {
    m = module._uens_prec(m) >>> 0;
    ordre.push(m);
    valeurs.push(module._uens_val(m));
    suivs.push(module._uens_suiv(m) >>> 0);
  } while (m !== tete);
  return { ordre, valeurs, suivs };
}

// What the drawing shows of a ring walked as above: each node drawn with the
// links that it holds, and which of them did not exist before (by address:
// avant has(), the addresses that the previous screen's ring held). A
// compact ring's few nodes find their links where the ring's order puts
// them, and look further only when memory says otherwise, so that its view
// costs no map of all its nodes.
export function vue(anneau, avant) {
  const n = anneau.ordre.length;
  const compact = n > PLEIN;
  const index = compact ? null : new Map(anneau.ordre.map((adr, i) => [adr, i]));
  const position = (adr, devine) => {
    if (index) return index.get(adr);
    if (anneau.ordre[devine] === adr) return devine;
    const k = anneau.ordre.indexOf(adr);
    return k === -1 ? undefined : k;
  };
  const dessines = compact ? [0, n - 2, n - 1] : [...Array(n).keys()];
  const noeuds = dessines.map((i) => {
    const adr = anneau.ordre[i];
    const prec = anneau.ordre[(i + 1) % n];
    const suiv = anneau.suivs[i];
    return { i, adr, prec, suiv, iPrec: position(prec, (i + 1) % n), iSuiv: position(suiv, (i + n - 1) % n),
      val: anneau.valeurs[i], tete: i === n - 1, nouveau: !avant.has(adr), ancienneTete: false };
  });
  return { taille: n, compact, noeuds, retire: null, index };
}

// The addresses that the ring before held, for the view of anneau: searched
// rather than made into a set when anneau is compact, whose view asks for
// three nodes only.
function avantDe(anneau, avant) {
  if (anneau.ordre.length <= PLEIN) return new Set(avant.ordre);
  return { has: (adr) => avant.ordre.includes(adr) };
}

// After a removal (one node fewer, none new): which node went and where the
// head went.
function retrait(v, anneau, avant) {
  const n = avant.ordre.length;
  if (v.taille !== n - 1 || v.noeuds.some((m) => m.nouveau)) return null;
  const index = v.index ?? new Map(anneau.ordre.map((adr, i) => [adr, i]));
  const k = avant.ordre.findIndex((adr) => !index.has(adr));
  const ancienne = index.get(avant.ordre[n - 1]);
  for (const m of v.noeuds) m.ancienneTete = m.i === ancienne && !m.tete;
  return { val: avant.valeurs[k], etaitTete: k === n - 1, teteAvant: avant.valeurs[n - 1],
    memeTete: ancienne === v.taille - 1,
    entre: n > 2 ? [avant.valeurs[(k + n - 1) % n], avant.valeurs[(k + 1) % n]] : [] };
}

// A screen: its rings as read, and the views of them worked out at the
// first need, the current ring's compared with the ring before. A screen
// whose ring, or the one before, is too long to draw in full keeps its
// views alone once it is recorded (alleger): they are what its drawing
// shows, three nodes and the count, where the rings are thousands.
class ecran {
  constructor(anneau, avant, autre) {
    this.anneau = anneau;
    this.avant = avant;
    this.autre = autre;
    this.vues = null;
  }

  get courant() {
    return this.voir().courant;
  }

  // null when the command read no second set.
  get operande() {
    return this.voir().operande;
  }

  voir() {
    if (this.vues) return this.vues;
    const courant = vue(this.anneau, avantDe(this.anneau, this.avant));
    courant.retire = retrait(courant, this.anneau, this.avant);
    delete courant.index;
    let operande = null;
    if (this.autre) {
      operande = vue(this.autre, new Set());
      delete operande.index;
    }
    this.vues = { courant, operande };
    return this.vues;
  }

  // Lets the rings as read go once the views are made, when they are long;
  // a short ring's screen keeps them, its views made only if it is shown.
  alleger() {
    if (this.anneau.ordre.length <= PLEIN && this.avant.ordre.length <= PLEIN) return;
    this.voir();
    this.anneau = null;
    this.avant = null;
    this.autre = null;
  }
}

// A session's screens read one after the other: each compared with the ring
// of the one before, and the second set kept only when the command read one.
export class lecteur {
  constructor() {
    this.vider();
  }

  // A new session: nothing read yet.
  vider() {
    this.avant = { ordre: [], valeurs: [], suivs: [] };
    this.secondsLus = 0;
  }

  // The screen that the program has just written: { courant, operande,
  // anneau, autre }; alleger() once the rings as read are no longer needed.
  ecran(module) {
    const anneau = parcourir(module, 0);
    const secondsLus = module._uens_seconds_lus();
    const autre = secondsLus === this.secondsLus ? null : parcourir(module, 1);
    this.secondsLus = secondsLus;
    const e = new ecran(anneau, this.avant, autre);
    this.avant = anneau;
    return e;
  }
}
