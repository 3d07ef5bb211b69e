// Each command's pointer writes, step by step: the steps that the program
// reports as it runs, kept between two screens, then replayed over the
// memory of the ring read before the command. From the replay come the
// drawing of any step (the nodes in fixed places), its sentence and the
// grouping of a long command's steps by operation. No DOM here.
import { PLEIN, hex } from './memoire.js';

// The library's numbering of what a step did; 'e' is the program's handle
// of the current set changing, 'lit' a walk's read of a node's field and
// 'teste' a membership test's outcome. 'disposition' is the page's own: the
// boxes moving, after a command's last step, to where the screen after it
// draws them, when that is not where they stood.
export const CHAMPS = ['prec', 'suiv', 'val', 'cree', 'libere', 'e', 'lit', 'teste', 'disposition'];
const DISPOSITION = CHAMPS.indexOf('disposition');

// The fields that a read reads, by the library's numbering.
const LUS = ['prec', 'suiv', 'val'];

const lecture = (champ) => champ === 'lit' || champ === 'teste';

// Words in a buffer that doubles when full.
class mots {
  constructor() {
    this.mots = new Uint32Array(1024);
    this.n = 0;
  }

  place(n) {
    if (this.n + n <= this.mots.length) return;
    const plus = new Uint32Array(Math.max(this.mots.length * 2, this.n + n));
    plus.set(this.mots);
    this.mots = plus;
  }

  // Returns: the words kept, which it forgets.
  prendre() {
    const pris = this.mots.slice(0, this.n);
    this.n = 0;
    if (this.mots.length > 1 << 16) this.mots = new Uint32Array(1024);  // a long command's room given back
    return pris;
  }
}

// The steps as they come, four words each, and the frames of each: its
// number of frames, then each frame's number and line, outermost first; then
// its number of pointers named, then each one's name's number (its address
// in the program) and the address it holds. A frame's function and file, and
// a pointer's name, are told once, by its number.
export class releve {
  constructor() {
    this.pas = new mots();
    this.piles = new mots();
    this.debuts = [];
    this.cadres = [];
    this.noms = new Map();
    this.omises = 0;
  }

  ajouter(adresse, champ, avant, apres, pile = new Uint32Array(0), variables = new Uint32Array(0)) {
    this.pas.place(4);
    const m = this.pas.mots;
    const n = this.pas.n;
    m[n] = adresse;
    m[n + 1] = champ;
    m[n + 2] = avant;
    m[n + 3] = apres;
    this.pas.n += 4;
    this.debuts.push(this.piles.n);
    this.piles.place(pile.length + variables.length + 2);
    const p = this.piles.mots;
    let i = this.piles.n;
    p[i] = pile.length / 2;
    p.set(pile, i + 1);
    i += pile.length + 1;
    p[i] = variables.length / 2;
    p.set(variables, i + 1);
    this.piles.n = i + variables.length + 1;
  }

  nommer(numero, fonction, fichier) {
    this.cadres[numero] = { fonction, fichier };
  }

  nommerVariable(numero, nom) {
    this.noms.set(numero, nom);
  }

  // The reads and tests that the program counted and did not hand over.
  omettre(n) {
    this.omises += n;
  }

  // Returns: the steps since the last call, which it forgets, four words
  // each; their frames ride with them, so that what hands the words on
  // hands those on too: piles { mots, debuts (each step's first word in
  // mots), cadres (function and file by number), noms (the pointers' names
  // by number), omises }.
  prendre() {
    const pris = this.pas.prendre();
    pris.piles = { mots: this.piles.prendre(), debuts: Uint32Array.from(this.debuts), cadres: this.cadres,
      noms: this.noms, omises: this.omises };
    this.debuts = [];
    this.omises = 0;
    return pris;
  }
}

const pasDe = (mots, j) => ({ adresse: mots[4 * j], champ: CHAMPS[mots[4 * j + 1]], avant: mots[4 * j + 2],
  apres: mots[4 * j + 3] });

// Returns: step j's frames, outermost first, { fonction, fichier, ligne }.
function pileDe(piles, j) {
  if (!piles || j >= piles.debuts.length) return [];
  const debut = piles.debuts[j];
  const n = piles.mots[debut];
  return Array.from({ length: n }, (_, i) => {
    const nom = piles.cadres[piles.mots[debut + 1 + 2 * i]];
    return { fonction: nom?.fonction ?? '?', fichier: nom?.fichier ?? '?', ligne: piles.mots[debut + 2 + 2 * i] };
  });
}

// Returns: the pointers named when step j was made, [{ nom, adr }], each
// holding a node.
function variablesDe(piles, j) {
  if (!piles || j >= piles.debuts.length) return [];
  let i = piles.debuts[j];
  i += 2 * piles.mots[i] + 1;
  return Array.from({ length: piles.mots[i] }, (_, k) => ({ nom: piles.noms?.get(piles.mots[i + 1 + 2 * k]) ?? '?',
    adr: piles.mots[i + 2 + 2 * k] }));
}

// Returns: step j as the page's tests read it: a read says which field it
// read (lu) and what it found (valeur); a test the value it looked for
// (valeur) and whether the set holds it (resultat); variables the pointers
// named then, { nom: adresse }.
function pasEntier(mots, piles, j) {
  const variables = Object.fromEntries(variablesDe(piles, j).map((v) => [v.nom, v.adr]));
  const p = { ...pasDe(mots, j), pile: pileDe(piles, j), variables };
  if (p.champ === 'lit') Object.assign(p, { lu: LUS[p.avant], valeur: p.apres });
  else if (p.champ === 'teste') Object.assign(p, { valeur: p.avant, resultat: p.apres !== 0 });
  return p;
}

// Returns: the words and frames of the writes alone.
function ecrituresDe(mots, piles) {
  const garde = [];
  for (let j = 0; j < mots.length / 4; ++j) if (!lecture(CHAMPS[mots[4 * j + 1]])) garde.push(j);
  const m = new Uint32Array(4 * garde.length);
  garde.forEach((j, i) => m.set(mots.subarray(4 * j, 4 * j + 4), 4 * i));
  if (piles) m.piles = { ...piles, debuts: Uint32Array.from(garde, (j) => piles.debuts[j]) };
  return m;
}

// A node as memory holds it; a field not yet written is null.
const vierge = () => ({ prec: null, val: null, suiv: null });

// Whether each step's node is released later in the command, from that
// node's making (an address made again is another node): read backwards.
function liberesEnsuite(mots, total) {
  const libere = new Uint8Array(total);
  const finDe = new Map();
  for (let j = total - 1; j >= 0; --j) {
    const p = pasDe(mots, j);
    if (p.champ === 'e' || p.champ === 'disposition' || lecture(p.champ)) continue;
    if (p.champ === 'libere') finDe.set(p.adresse, true);
    libere[j] = finDe.get(p.adresse) ? 1 : 0;
    if (p.champ === 'cree') finDe.delete(p.adresse);
  }
  return libere;
}

// The role of each step's node in the command, which groups the steps: of
// the ring after, of the second set read, or released, from the ring
// before, from the second set read before, or made and released by the
// command. Known from the steps alone, and the second sets.
function roles(mots, { operande, ancienOperande }) {
  const total = mots.length / 4;
  const libere = liberesEnsuite(mots, total);
  const faits = new Set();
  const r = new Array(total);
  for (let j = 0; j < total; ++j) {
    const p = pasDe(mots, j);
    if (p.champ === 'cree') faits.add(p.adresse);
    if (lecture(p.champ)) r[j] = null;
    else if (p.champ === 'e' || p.champ === 'disposition') r[j] = p.champ;
    else if (!libere[j]) r[j] = operande.has(p.adresse) ? 'operande' : 'anneau';
    else if (faits.has(p.adresse)) r[j] = 'libere';
    else r[j] = ancienOperande.has(p.adresse) ? 'libere-operande' : 'libere-avant';
    if (p.champ === 'libere') faits.delete(p.adresse);
  }
  return rolesDesLectures(r);
}

// Each read and test in the group of the write before it, or failing that
// (the first steps, or after the handle's change) of the write after it; a
// walk between two handles' changes, or of a command that writes nothing, is
// a group of its own.
function rolesDesLectures(r) {
  for (let j = 0; j < r.length; ++j) {
    if (r[j] !== null) continue;
    let fin = j;
    while (fin < r.length && r[fin] === null) ++fin;
    const [avant, apres] = [r[j - 1], r[fin]];
    const role = avant && avant !== 'e' ? avant : (apres && apres !== 'e' ? apres : 'parcours');
    r.fill(role, j, fin);
    j = fin - 1;
  }
  return r;
}

const compte = (n, mot) => `${n} ${mot}${n > 1 ? 's' : ''}`;

const maillons = (n) => `${n} maillon${n > 1 ? 's' : ''}`;

// The words for a group of steps, from what they did.
function titreDeGroupe(g, { tailleApres, tailleAvant }) {
  if (g.role === 'parcours') {
    return `parcours : ${[g.lectures && compte(g.lectures, 'lecture'), g.tests && compte(g.tests, 'test')]
      .filter(Boolean).join(', ')}`;
  }
  if (g.role === 'operande') return `lecture du second ensemble : ${maillons(g.faits)}`;
  if (g.role === 'anneau') {
    if (g.faits > 0 && g.faits === tailleApres) return `construction du nouvel ensemble : ${maillons(g.faits)}`;
    const ecritures = `${g.ecritures} écriture${g.ecritures > 1 ? 's' : ''}`;
    if (g.faits > 0) return `insertion : ${maillons(g.faits)} créé${g.faits > 1 ? 's' : ''}, ${ecritures}`;
    return `liens réécrits : ${ecritures}`;
  }
  if (g.role === 'e') return 'e change';
  if (g.role === 'disposition') return 'nouvelle disposition';
  if (g.role === 'libere') {  // nodes that the command makes and releases
    const accord = (n, mot) => `${maillons(n)} ${mot}${n > 1 ? 's' : ''}`;
    const fait = [g.faits && accord(g.faits, 'créé'), g.ecritures && `${g.ecritures} écriture${g.ecritures > 1 ? 's' : ''}`,
      g.liberes && accord(g.liberes, 'libéré')];
    return `maillons temporaires : ${fait.filter(Boolean).join(', ')}`;
  }
  const de = { 'libere-avant': g.liberes === tailleAvant ? " de l'ancien ensemble" : '',
    'libere-operande': " de l'ancien second ensemble" }[g.role];
  return `libération${de} : ${maillons(g.liberes)}`;
}

// The steps cut where the node's role changes: { debut, fin, texte }, fin
// past the group's last step. contexte: { operande, ancienOperande (the
// second set read and the one before, by their addresses), tailleAvant,
// tailleApres (the rings' sizes) }.
export function grouper(mots, contexte) {
  const groupes = [];
  const r = roles(mots, contexte);
  for (let j = 0; j < r.length; ++j) {
    const p = pasDe(mots, j);
    let g = groupes[groupes.length - 1];
    if (!g || g.role !== r[j] || r[j] === 'e') {
      g = { role: r[j], debut: j, fin: j, faits: 0, ecritures: 0, liberes: 0, lectures: 0, tests: 0 };
      groupes.push(g);
    }
    g.fin = j + 1;
    if (p.champ === 'lit') ++g.lectures;
    else if (p.champ === 'teste') ++g.tests;
    else if (p.champ === 'cree') ++g.faits;
    else if (p.champ === 'libere') ++g.liberes;
    else ++g.ecritures;
  }
  return groupes.map((g) => ({ debut: g.debut, fin: g.fin, texte: titreDeGroupe(g, contexte) }));
}

// A ring as the steps need it: every address in display order, and each
// node's fields when it is drawn in full (null otherwise).
export function anneau(ordre, noeuds) {
  return { ordre, noeuds, adresses: null };
}

// The set of a ring's addresses, made at the first need.
function adresses(a) {
  a.adresses ??= new Set(a.ordre);
  return a.adresses;
}

// One command's steps, from the rings around it (avant, apres: as anneau()
// makes them); operande and ancienOperande: the second set that the command
// read and the one read before it, address -> value; premier for the
// session's first screen, which no command made.
export class deroule {
  constructor(donnes, { avant, apres, operande = new Map(), ancienOperande = new Map(),
    ancienSecond = anneau([], []), premier = false }) {
    this.offert = avant.noeuds !== null && apres.noeuds !== null;
    this.avant = avant;
    this.apres = apres;
    this.ancienSecond = ancienSecond;  // the second set read before, as its screen read it
    this.operandes = { operande, ancienOperande };
    this.mots = donnes;
    const mots = this.offert && this.sansDisposition(donnes) && this.seDeplace() ? avecDisposition(donnes) : donnes;
    this.total = mots.length / 4;
    this.mots = mots;
    this.piles = mots.piles ?? null;
    this.omises = this.piles?.omises ?? 0;
    this.contexte = { avant, apres, operande, ancienOperande, ancienSecond, premier };
    this.premier = premier;  // the session's first screen, which no command made
  }

  // Worked out at the first need: a long ring's screens come faster than
  // they are shown.
  get groupes() {
    this.parGroupes ??= grouper(this.mots,
      { ...this.operandes, tailleAvant: this.avant.ordre.length, tailleApres: this.apres.ordre.length });
    return this.parGroupes;
  }

  // The ring before in its places, then the nodes made, in their order after,
  // then those that the command makes and releases, in the order it makes
  // them; worked out only when a step is drawn. A ring built apart from the
  // ring before, sharing no node with it, starts from the place after it
  // (apart).
  get places() {
    if (!this.lieux) {
      const lieux = [...this.avant.ordre, ...this.apres.ordre.filter((a) => !adresses(this.avant).has(a))];
      const pris = new Set(lieux);
      for (let j = 0; j < this.mots.length / 4; ++j) {
        const p = pasDe(this.mots, j);
        if (p.champ !== 'cree' || pris.has(p.adresse) || this.operandes.operande.has(p.adresse)) continue;
        pris.add(p.adresse);
        lieux.push(p.adresse);
      }
      this.lieux = lieux;
      this.index = new Map(this.lieux.map((a, i) => [a, i]));
      const apart = this.avant.ordre.length > 0 && this.apres.ordre.length > 0 &&
        !this.apres.ordre.some((a) => adresses(this.avant).has(a));
      this.apart = apart ? this.avant.ordre.length : null;
    }
    return this.lieux;
  }

  // Whether the steps end with no disposition step yet.
  sansDisposition(mots) {
    return mots.length === 0 || mots[mots.length - 3] !== DISPOSITION;
  }

  // Whether a node alive after the command stands, in the screen after it,
  // elsewhere than the steps draw it: at another display index than its
  // place, the ring built apart, or beside a node taken.
  seDeplace() {
    const places = this.places;
    const apres = new Set(this.apres.ordre);
    // A node of the ring before taken from it: the screen after draws it apart, the others moved beside it.
    const pris = apres.size > 0 && this.avant.ordre.some((a) => !apres.has(a));
    const ailleurs = this.apres.ordre.some((a, i) => this.index.get(a) !== i);
    return places.length > 0 && (pris || this.apart !== null || ailleurs);
  }

  // The steps of a ring too long to draw are kept only until the next
  // command's: a session's history would not hold them all.
  oublier() {
    if (this.offert) return;
    this.parGroupes = this.groupes;  // what the sentence still says of them
    const ecritures = this.ecritures();
    if (ecritures !== this) ecritures.oublier();
    this.mots = null;
    this.piles = null;
    this.avant = null;  // nor the rings around it, whose sizes the groups hold
    this.apres = null;
    this.contexte = null;
  }

  // Returns: the same command's writes alone, made at the first need (this
  // one when it has no read).
  ecritures() {
    if (!this.sansLectures) {
      const mots = ecrituresDe(this.mots, this.piles);
      this.sansLectures = mots.length === this.mots.length ? this : new deroule(mots, this.contexte);
      this.sansLectures.sansLectures = this.sansLectures;
    }
    return this.sansLectures;
  }

  // Returns: the steps, in order, as the page's tests read them, each with
  // its frames (pile).
  pas() {
    if (!this.mots) return [];
    return Array.from({ length: this.total }, (_, j) => pasEntier(this.mots, this.piles, j));
  }

  // Returns: the frames of step j (0-based), outermost first, for the code panel.
  pileDu(j) {
    return this.mots ? pileDe(this.piles, j) : [];
  }

  // Returns: memory after the first k steps, { noeuds (address -> fields,
  // the nodes alive), tete, valeurs (the last value each node held), libere
  // (the address that the last step released from a node alive, else 0),
  // crees (the addresses of the nodes made) }.
  rejouer(k) {
    const debut = [...this.avant.noeuds, ...(this.ancienSecond.noeuds ?? [])];
    const noeuds = new Map(debut.map((m) => [m.adr, { prec: m.prec, val: m.val, suiv: m.suiv }]));
    const valeurs = new Map(debut.map((m) => [m.adr, m.val]));
    let tete = this.avant.ordre.length ? this.avant.ordre[this.avant.ordre.length - 1] : 0;
    let libere = 0;
    const crees = new Set();
    for (let j = 0; j < k; ++j) {
      const p = pasDe(this.mots, j);
      libere = 0;
      if (p.champ === 'e') {
        tete = p.apres;
      } else if (p.champ === 'disposition') {
        continue;
      } else if (p.champ === 'cree') {
        noeuds.set(p.adresse, vierge());
        valeurs.delete(p.adresse);  // another node, at the address of one released
        crees.add(p.adresse);
      } else if (p.champ === 'libere') libere = noeuds.delete(p.adresse) ? p.adresse : 0;
      else if (!lecture(p.champ)) {
        if (!noeuds.has(p.adresse)) noeuds.set(p.adresse, vierge());
        noeuds.get(p.adresse)[p.champ] = p.apres;
        if (p.champ === 'val') valeurs.set(p.adresse, p.apres);
      }
    }
    return { noeuds, tete, valeurs, libere, crees };
  }

  // Returns: for the node at adresse before step k (0-based), whether the
  // command made it, whether it releases it, and the value it is known by:
  // the one it holds, else the one it is about to receive before it is
  // released, else, for a node of the second set read before, the value it
  // held then; null if none.
  noeud(adresse, k, { valeurs, crees }) {
    let fait = crees.has(adresse);
    let val = valeurs.get(adresse) ?? null;
    let libere = false;
    for (let j = k; !libere && j < this.total; ++j) {
      const p = pasDe(this.mots, j);
      if (p.adresse !== adresse || p.champ === 'e') continue;
      if (p.champ === 'cree' && j > k) break;  // another node, made after this one is released
      if (p.champ === 'cree') fait = true;
      else if (p.champ === 'val') val ??= p.apres;
      else if (p.champ === 'libere') libere = true;
    }
    if (val === null && !fait) val = this.operandes.ancienOperande.get(adresse) ?? null;
    return { fait, libere, val };
  }

  // Returns: what the drawing shows after the first k steps (k < total):
  // every place's node alive then, with the links it holds then; the step
  // just made marked on its node; apart, the first place of a ring built
  // apart from the ring before, which the drawing starts on a row of its own.
  vue(k) {
    const { noeuds: tous, tete, valeurs, libere, crees } = this.rejouer(k);
    // A place's node once made, not one that held its address before.
    const noeuds = new Map([...tous].filter(([a]) => adresses(this.avant).has(a) || crees.has(a)));
    const places = this.places;
    const dernier = k > 0 ? pasDe(this.mots, k - 1) : null;
    const place = (a) => (a !== null && noeuds.has(a) && this.index.has(a) ? this.index.get(a) : undefined);
    const dessines = [];
    for (const [i, adr] of places.entries()) {
      const f = noeuds.get(adr);
      if (f) dessines.push(dessine(i, adr, f, place, dernier, adr === tete, !adresses(this.avant).has(adr)));
    }
    const fantomes = this.index.has(libere) && (adresses(this.avant).has(libere) || crees.has(libere))
      ? [{ i: this.index.get(libere), adr: libere, val: valeurs.get(libere) ?? '?', tete: libere === tete }] : [];
    // A handle that still holds a node released is drawn as holding it.
    const pendante = tete !== 0 && !noeuds.has(tete);
    const variables = k > 0 ? variablesDe(this.piles, k - 1).filter((v) => noeuds.has(v.adr) && this.index.has(v.adr))
      : [];
    return { taille: places.length, compact: false, noeuds: dessines, retire: null, fantomes, pendante,
      teteEcrite: dernier?.champ === 'e', etapes: true, variables, apart: this.apart };
  }

  // Returns: the second set that the command reads as memory holds it after
  // the first k steps (k < total), as vue() gives the ring: its nodes alive
  // then, each in its place in the order they are read, which is their
  // display order, the last one the head; null for a command that reads none.
  vueOperande(k) {
    const lus = [...this.operandes.operande.keys()];
    if (!this.offert || lus.length === 0) return null;
    // The second set read before after the one read, which keeps its places.
    const ancien = this.ancienSecond.noeuds ? this.ancienSecond.ordre.filter((a) => !this.operandes.operande.has(a)) : [];
    const ordre = [...lus, ...ancien];
    const { noeuds: tous, crees } = this.rejouer(k);
    // The nodes read once made, those read before until an address is made again.
    const noeuds = new Map([...tous].filter(([a]) => (this.operandes.operande.has(a) ? crees.has(a) : !crees.has(a))));
    const index = new Map(ordre.map((a, i) => [a, i]));
    const place = (a) => (a !== null && noeuds.has(a) ? index.get(a) : undefined);
    const dernier = k > 0 ? pasDe(this.mots, k - 1) : null;
    const vivants = ordre.filter((a) => noeuds.has(a));
    // The dialogue's handle holds the set read before until it takes the new one.
    const tete = noeuds.has(ancien.at(-1)) ? ancien.at(-1) : lus.filter((a) => noeuds.has(a)).at(-1);
    const dessines = vivants.map((a) => dessine(index.get(a), a, noeuds.get(a), place, dernier, a === tete,
      !ancien.includes(a)));
    const variables = k > 0 ? variablesDe(this.piles, k - 1).filter((v) => noeuds.has(v.adr) && index.has(v.adr)) : [];
    return { taille: ordre.length, compact: false, noeuds: dessines, retire: null, fantomes: [], pendante: false,
      teteEcrite: false, etapes: true, variables, apart: null };
  }

  // Returns: step k (1 to total) in words; with adresses, each node's address.
  // A node made by the command is told from one that was there before with
  // the same value by "nouveau" and "ancien"; a node of a second set says
  // so, and so does one that the command makes and releases, never drawn.
  phrase(k, adresses) {
    const debut = `Pas ${k} sur ${this.total} : `;
    const j = k - 1;
    const p = pasDe(this.mots, j);
    const etat = this.rejouer(j);
    const vivants = [...etat.noeuds.keys()].map((a) => ({ a, ...this.noeud(a, j, etat) }))
      .filter((b) => !(b.fait && b.libere) && !this.ensembleDe(b.a, b.fait));  // the nodes of the rings drawn
    const nom = (a) => {
      if (a === 0) return 'NULL';
      const { fait, libere, val } = this.noeud(a, j, etat);
      const adresse = adresses ? ` à ${hex(a)}` : '';
      if (val === null) return `un maillon hors de l'anneau${adresse}`;
      if (fait && libere) return `maillon temporaire ${val}${adresse}`;
      const ensemble = this.ensembleDe(a, fait);
      const double = !ensemble && vivants.some((b) => b.a !== a && b.val === val && b.fait !== fait);
      const qui = double ? (fait ? 'nouveau ' : 'ancien ') : '';
      return `${qui}maillon ${val}${ensemble}${adresse}`;
    };
    if (p.champ === 'lit') {
      const lu = LUS[p.avant];
      return `${debut}${this.fonction(j)} lit ${nom(p.adresse)} : ${lu} = ${lu === 'val' ? p.apres : nom(p.apres)}`;
    }
    if (p.champ === 'teste') {
      const de = p.adresse ? ` (de ${nom(p.adresse)})` : '';
      return `${debut}${this.fonction(j)} : ${p.avant}${de} est-il dans l'ensemble ? ${p.apres ? 'oui' : 'non'}`;
    }
    if (p.champ === 'e') return `${debut}e ← ${nom(p.apres)} (était ${nom(p.avant)})`;
    if (p.champ === 'disposition') return `${debut}les maillons prennent leur place dans l'ordre d'affichage`;
    if (p.champ === 'cree') return `${debut}${nom(p.adresse)} est créé, ses champs encore vides`;
    if (p.champ === 'libere') return `${debut}${nom(p.adresse)} est libéré`;
    const ecrit = (v) => (p.champ === 'val' ? String(v) : nom(v));
    const etait = this.champVide(j) ? 'vide' : ecrit(p.avant);
    return `${debut}${nom(p.adresse)}, ${p.champ} ← ${ecrit(p.apres)} (était ${etait})`;
  }

  // Returns: the function that made step j, its innermost frame's.
  fonction(j) {
    return pileDe(this.piles, j).at(-1)?.fonction ?? 'la bibliothèque';
  }

  // Whether step k (1 to total) read rather than wrote.
  lecture(k) {
    return k > 0 && lecture(pasDe(this.mots, k - 1).champ);
  }

  // The words for the second set that the node at adresse belongs to, if it
  // is not of the rings drawn: the one the command reads, or the one before.
  ensembleDe(adresse, fait) {
    if (!fait) return this.operandes.ancienOperande.has(adresse) ? " de l'ancien second ensemble" : '';
    return this.operandes.operande.has(adresse) && !adresses(this.apres).has(adresse) ? ' du second ensemble' : '';
  }

  // Whether step j is the first write into a field of a node made by the command.
  champVide(j) {
    const p = pasDe(this.mots, j);
    for (let i = j - 1; i >= 0; --i) {
      const q = pasDe(this.mots, i);
      if (q.adresse !== p.adresse) continue;
      if (q.champ === p.champ) return false;
      if (q.champ === 'cree') return true;
    }
    return false;
  }

  // Returns: the index of the group that step k (1 to total) belongs to.
  groupeDu(k) {
    return this.groupes.findIndex((g) => k > g.debut && k <= g.fin);
  }
}

// Returns: the node at adr, place i, with fields f, as a step's drawing has
// it: its links by the places they point at (place(address)), and the step
// just made, dernier, marked on it.
function dessine(i, adr, f, place, dernier, tete, nouveau) {
  const ici = dernier?.adresse === adr;
  return { i, adr, prec: f.prec ?? 0, suiv: f.suiv ?? 0, iPrec: place(f.prec), iSuiv: place(f.suiv),
    val: f.val ?? '?', tete, nouveau, ancienneTete: false,
    ecrit: ici && (dernier.champ === 'prec' || dernier.champ === 'suiv') ? dernier.champ : null,
    valEcrite: ici && dernier.champ === 'val', cree: ici && dernier.champ === 'cree',
    lu: ici && dernier.champ === 'lit' ? LUS[dernier.avant] : null, teste: ici && dernier.champ === 'teste' };
}

// Returns: the steps followed by the disposition step, of no node, with no
// frame.
function avecDisposition(mots) {
  const plus = new Uint32Array(mots.length + 4);
  plus.set(mots);
  plus[mots.length + 1] = DISPOSITION;
  if (mots.piles) plus.piles = mots.piles;
  return plus;
}

// A ring's nodes as a screen read them (memoire.js's parcourir), when it is
// drawn in full: each node's prec is the next one in display order.
function noeudsDe({ ordre, valeurs, suivs }) {
  if (ordre.length > PLEIN) return null;
  return ordre.map((adr, i) => ({ adr, prec: ordre[(i + 1) % ordre.length], suiv: suivs[i], val: valeurs[i] }));
}

// A session's commands one after the other: each screen's steps with the
// ring of the screen before, and the second sets read.
export class suivi {
  constructor() {
    this.vider();
  }

  vider() {
    this.dernier = null;
    this.avant = anneau([], []);
    this.operande = new Map();
    this.second = anneau([], []);
  }

  // Returns: the steps of the command that the screen ends, given the
  // screen as memoire.js's lecteur read it: its ring, and the second set
  // when the command read one.
  ecran(mots, { anneau: courant, autre }) {
    const apres = anneau(courant.ordre, noeudsDe(courant));
    const operande = new Map(autre?.ordre.map((a, i) => [a, autre.valeurs[i]]));
    const d = new deroule(mots, { avant: this.avant, apres, operande, ancienOperande: this.operande,
      ancienSecond: this.second, premier: this.dernier === null });
    this.dernier?.oublier();
    this.dernier = d;
    this.avant = apres;
    if (autre) {
      this.operande = operande;
      this.second = anneau(autre.ordre, noeudsDe(autre));
    }
    return d;
  }
}

// The sentence that a command's steps are summed up in, for a ring too long
// to show them on.
export function bilan(d) {
  const plus = d.omises > 1 ? 'lectures ou tests' : 'lecture ou test';
  const omises = d.omises ? ` (et ${d.omises} ${plus} de plus, comptés sans être gardés)` : '';
  if (d.total === 0) return `La commande n'a rien écrit dans les anneaux${omises}.`;
  const groupes = d.groupes.filter((g) => g.texte !== 'e change').map((g) => g.texte);
  return `${d.total} pas${omises}${groupes.length ? ` : ${groupes.join(' ; ')}` : ''}.`;
}
