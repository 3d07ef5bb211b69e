// The rings read from the program's memory through the module's exports:
// the current set and the second set that a command read, node by node,
// each with its address, its value and the links that it holds, and what
// changed since the screen before.

const PLEIN = 200;  // past this many nodes a ring is drawn compact

// The addresses of a ring's nodes in display order, from the head's prec to
// the head, walking prec as the display does, and their values.
export function parcourir(module, quel) {
  const tete = module._uens_tete(quel) >>> 0;
  const ordre = [];
  const valeurs = [];
  if (tete === 0) return { ordre, valeurs };
  let m = tete;
  do {
    m = module._uens_prec(m) >>> 0;
    ordre.push(m);
    valeurs.push(module._uens_val(m));
  } while (m !== tete);
  return { ordre, valeurs };
}

// What the drawing shows of a ring walked as above: each node drawn with the
// links that it holds, and which of them did not exist before (by address:
// avant is the set of the addresses that the previous screen's ring held).
export function vue(module, anneau, avant) {
  const n = anneau.ordre.length;
  const index = new Map(anneau.ordre.map((adr, i) => [adr, i]));
  const dessines = n > PLEIN ? [0, n - 2, n - 1] : [...Array(n).keys()];
  const noeuds = dessines.map((i) => {
    const adr = anneau.ordre[i];
    const prec = module._uens_prec(adr) >>> 0;
    const suiv = module._uens_suiv(adr) >>> 0;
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

// A session's screens read one after the other: each compared with the ring
// of the one before, and the second set kept only when the command read one.
export class lecteur {
  constructor() {
    this.vider();
  }

  // A new session: nothing read yet.
  vider() {
    this.avant = { ordre: [], valeurs: [], adresses: new Set() };
    this.autresLus = 0;
  }

  // The screen that the program has just written: { courant, operande },
  // operande null when the command read no second set.
  ecran(module) {
    const anneau = parcourir(module, 0);
    const courant = vue(module, anneau, this.avant.adresses);
    courant.retire = retrait(courant, this.avant);
    delete courant.index;
    const autresLus = module._uens_autres_lus();
    let operande = null;
    if (autresLus !== this.autresLus) {
      operande = vue(module, parcourir(module, 1), new Set());
      delete operande.index;
    }
    this.autresLus = autresLus;
    this.avant = { ...anneau, adresses: new Set(anneau.ordre) };
    return { courant, operande };
  }
}
