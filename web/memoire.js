// The rings read from the program's memory through the module's exports:
// the current set and the second set that a command read, node by node,
// each with its address, its value and the links that it holds, and what
// changed since the screen before. Each screen's rings are kept as they were
// read; what the drawing needs of them is worked out only for a screen that
// is shown.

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
// avant is the set of the addresses that the previous screen's ring held).
export function vue(anneau, avant) {
  const n = anneau.ordre.length;
  const index = new Map(anneau.ordre.map((adr, i) => [adr, i]));
  const dessines = n > PLEIN ? [0, n - 2, n - 1] : [...Array(n).keys()];
  const noeuds = dessines.map((i) => {
    const adr = anneau.ordre[i];
    const prec = anneau.ordre[(i + 1) % n];
    const suiv = anneau.suivs[i];
    return { i, adr, prec, suiv, iPrec: index.get(prec), iSuiv: index.get(suiv), val: anneau.valeurs[i],
      tete: i === n - 1, nouveau: !avant.has(adr), ancienneTete: false };
  });
  return { taille: n, compact: n > PLEIN, noeuds, retire: null, index };
}

// After a removal (one node fewer, none new): which node went and where the
// head went.
function retrait(v, avant) {
  const n = avant.ordre.length;
  if (v.taille !== n - 1 || v.noeuds.some((m) => m.nouveau)) return null;
  const k = avant.ordre.findIndex((adr) => !v.index.has(adr));
  const ancienne = v.index.get(avant.ordre[n - 1]);
  for (const m of v.noeuds) m.ancienneTete = m.i === ancienne && !m.tete;
  return { val: avant.valeurs[k], etaitTete: k === n - 1, teteAvant: avant.valeurs[n - 1],
    memeTete: ancienne === v.taille - 1,
    entre: n > 2 ? [avant.valeurs[(k + n - 1) % n], avant.valeurs[(k + 1) % n]] : [] };
}

// A screen: its rings as read, and the views of them worked out at the
// first need, the current ring's compared with the ring before.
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
    const courant = vue(this.anneau, new Set(this.avant.ordre));
    courant.retire = retrait(courant, this.avant);
    delete courant.index;
    let operande = null;
    if (this.autre) {
      operande = vue(this.autre, new Set());
      delete operande.index;
    }
    this.vues = { courant, operande };
    return this.vues;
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

  // The screen that the program has just written: { courant, operande }.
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
