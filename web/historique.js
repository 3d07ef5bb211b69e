// The panel of a session's screens: each screen as memoire.js reads it from
// the program, kept in a history that the panel steps through. It shows one
// of them, the last unless the user stepped back, with what the command
// changed in words, and redraws it when asked for the addresses or when its
// frame changes width. Every screen is recorded as it comes, but the one
// shown is drawn at most once a frame: a long script's screens go by faster
// than anyone sees them.
import { dessiner, resume } from './dessin.js';
import { lecteur } from './memoire.js';
import { activer } from './boutons.js';
import { enregistrerSvg, enregistrerPng } from './export.js';
import { suivi } from './pas.js';
import { controlePas } from './controle-pas.js';

// What the step shown has written or read, which the frame scrolls to.
const ECRIT = '.lien.ecrit, .maillon.cree, .maillon.val-ecrite, .libere, .poignee.ecrit, .maillon.lu';
const GARDES = 1000;  // screens kept: the oldest go first, so that a long script cannot fill the memory
const ECHELLE_OPERANDE = 0.8;  // its values still 10 px high; too small for its addresses
const PART_DESSIN = 10;  // while a script runs, drawing takes no more than a tenth of the time

function nouveaux(v) {
  const k = v.noeuds.filter((m) => m.nouveau).length;
  if (k === 0) return '';
  if (k === v.noeuds.length && !v.compact) {
    return k === 1 ? ' Le maillon est nouveau.' : ' Tous les maillons sont nouveaux.';
  }
  return k === 1 ? ' 1 maillon nouveau.' : ` ${k} maillons nouveaux parmi ceux dessinés.`;
}

// What the command changed, in words.
function changements(ecran) {
  const v = ecran.courant;
  let t = nouveaux(v);
  const r = v.retire;
  if (r) {
    t += ` Maillon retiré : ${r.val}`;
    if (r.entre.length) t += `, qui était entre ${r.entre[0]} et ${r.entre[1]}`;
    t += '.';
    if (v.taille) {
      t += r.memeTete ? ' La tête n\'a pas changé.'
        : ` La tête est passée de ${r.teteAvant} à ${v.noeuds[v.noeuds.length - 1].val}.`;
    }
  }
  if (ecran.operande) t += ` Second ensemble lu : ${resume(ecran.operande, 'autre', true)}.`;
  return t;
}

// The sentence that says what a screen shows and what its command changed.
export function phrase(ecran) {
  return `Ensemble courant : ${resume(ecran.courant, 'e', true)}.${changements(ecran)}`;
}

const ELEMENTS = {
  panneau: 'dessin', titre: 'dessin-titre', passe: 'passe', revenir: 'ecran-revenir',
  courant: 'anneau', operande: 'operande', figureOperande: 'figure-operande', cadre: 'cadre', resume: 'resume',
  numero: 'ecran-numero', precedent: 'ecran-precedent', suivant: 'ecran-suivant', dernier: 'ecran-dernier',
  adresses: 'adresses', enregistrer: 'enregistrer', enregistrerPng: 'enregistrer-png',
};
const TITRE_COURANT = "L'anneau de l'ensemble courant";

export class historique {
  // The panel's elements are those of the drawing's section of the page.
  constructor(page) {
    this.el = Object.fromEntries(Object.entries(ELEMENTS).map(([nom, id]) => [nom, page.getElementById(id)]));
    this.adresses = false;
    this.lecteur = new lecteur();
    this.suivi = new suivi();
    this.pas = new controlePas(page, () => this.dessiner());
    this.vider();
    this.el.precedent.addEventListener('click', () => this.montrer(this.indice - 1));
    this.el.suivant.addEventListener('click', () => this.montrer(this.indice + 1));
    this.el.dernier.addEventListener('click', () => this.revenir());
    this.el.revenir.addEventListener('click', () => this.revenir());
    this.el.adresses.addEventListener('click', () => {
      this.adresses = !this.adresses;
      this.el.adresses.setAttribute('aria-pressed', String(this.adresses));
      this.prevoir();
    });
    this.el.enregistrer.addEventListener('click', () => this.enregistrer(enregistrerSvg));
    this.el.enregistrerPng.addEventListener('click', () => this.enregistrer(enregistrerPng));
    // The frame's size, kept from here rather than read for each screen,
    // which would lay the whole page out again each time.
    this.largeur = 0;
    this.hauteur = 0;
    new ResizeObserver(([cadre]) => {
      const largeur = cadre.contentRect.width;
      this.hauteur = cadre.contentRect.height;
      if (largeur === this.largeur) return;
      this.largeur = largeur;
      this.prevoir();
    }).observe(this.el.cadre);
  }

  // A new session: no screen yet.
  vider() {
    this.ecrans = [];
    this.oublies = 0;  // screens dropped from the start
    this.indice = -1;
    this.prochain = 0;
    this.lecteur.vider();
    this.suivi.vider();
    this.pas.montrer(null, this.adresses);  // the last session's steps stop and go
    this.marquerPasse(null);
  }

  // Records the screen that the program has just written, with the steps of
  // its command (the words of pas.js's releve) and what else the page keeps
  // of it (joint), and shows it if the last one was showing.
  ecran(module, mots = new Uint32Array(0), joint = {}) {
    const ecran = this.lecteur.ecran(module);
    ecran.pas = this.suivi.ecran(mots, ecran);
    ecran.joint = joint;
    ecran.alleger();
    const suivre = this.indice === this.ecrans.length - 1;
    this.ecrans.push(ecran);
    if (this.ecrans.length > GARDES) {
      this.ecrans.shift();
      ++this.oublies;
      this.indice = Math.max(this.indice - 1, 0);
    }
    this.montrer(suivre ? this.ecrans.length - 1 : this.indice);
  }

  // The last screen, the one the program is at.
  revenir() {
    this.montrer(this.ecrans.length - 1);
  }

  get dernier() {
    return this.ecrans[this.ecrans.length - 1];
  }

  // Shows screen k: where it stands in the session at once, its drawing at
  // the next frame.
  montrer(k) {
    if (k < 0 || k >= this.ecrans.length) return;
    this.indice = k;
    const dernier = k === this.ecrans.length - 1;
    const [numero, total] = [this.oublies + k + 1, this.oublies + this.ecrans.length];
    this.el.numero.textContent = `Écran ${numero} sur ${total}${dernier ? '' : ' (passé)'}`;
    this.marquerPasse(dernier ? null : `Écran passé, ${numero} sur ${total} : l'anneau tel qu'il était alors`);
    activer([[this.el.precedent, k > 0], [this.el.suivant, !dernier], [this.el.dernier, !dernier]]);
    this.el.precedent.title = this.oublies && k === 0 ? `Les ${this.oublies} premiers écrans ne sont plus gardés.` : '';
    this.pas.montrer(this.ecrans[k].pas, this.adresses);  // its steps at once, for window.uens.pas()
    this.surEcran?.(this.ecrans[k].joint);
    this.prevoir();
  }

  // The panel's heading, frame and way back say whether the screen shown is
  // the current one; titre is the heading of a past one, null for the current.
  marquerPasse(titre) {
    this.el.panneau.dataset.ecran = titre ? 'passe' : 'courant';
    this.el.titre.textContent = titre ?? TITRE_COURANT;
    this.el.passe.hidden = !titre;
  }

  // Draws the screen shown at the next frame, once however often asked;
  // while espacer() says a script runs, a large drawing skips frames. A
  // failure to draw goes to surErreur, the session's, as it would have gone
  // from the screen that asked for the drawing.
  prevoir() {
    if (this.prevu || !this.ecrans.length) return;
    this.prevu = true;
    requestAnimationFrame(() => this.image());
  }

  image() {
    if (this.espacer?.() && performance.now() < this.prochain) {
      requestAnimationFrame(() => this.image());
      return;
    }
    this.prevu = false;
    if (!this.ecrans.length) return;  // a new session has begun since
    try {
      const debut = performance.now();
      this.dessiner();
      this.prochain = debut + PART_DESSIN * (performance.now() - debut);
      this.apresImage?.();
    } catch (e) {
      if (!this.surErreur) throw e;
      this.surErreur(e);
    }
  }

  dessiner() {
    const ecran = this.ecrans[this.indice];
    if (!ecran) return;
    const largeur = this.largeur || this.el.cadre.clientWidth;
    const etape = this.pas.vue();  // a step of the command, or null for the screen after it
    const echelle = this.echelle ?? 1;  // 2 in presentation mode
    dessiner(this.el.courant, etape ?? ecran.courant, { largeur, nom: 'e', adresses: this.adresses, echelle,
      titre: etape ? 'Ensemble courant, pas à pas' : 'Ensemble courant' });
    this.el.figureOperande.hidden = !ecran.operande;
    if (ecran.operande) {
      const operande = (etape && this.pas.vueOperande()) || ecran.operande;
      dessiner(this.el.operande, operande, { largeur, nom: 'autre', adresses: false, echelle: ECHELLE_OPERANDE * echelle,
        titre: 'Second ensemble lu par la commande' });
    } else {
      this.el.operande.replaceChildren();
    }
    this.el.resume.textContent = phrase(ecran);
    this.pas.montrer(ecran.pas, this.adresses);  // says the step shown, with the addresses or not
    if (Number(this.el.courant.getAttribute('height')) <= this.hauteur) return;
    if (etape) this.voir([this.el.courant.querySelector(ECRIT)]);
    else this.voirChangement();
  }

  // Scrolls the frame, not the page, to the first node made by the command,
  // or else to the head and its handle, when they are out of sight.
  voirChangement() {
    const svg = this.el.courant;
    const nouveau = svg.querySelector('.maillon.nouveau');
    this.voir(nouveau ? [nouveau]
      : [svg.querySelector('.maillon.tete'), svg.querySelector('.poignee'), svg.querySelector('.retire')]);
  }

  // Scrolls the frame to the elements of the drawing given, when they are
  // out of its sight.
  voir(cibles) {
    const boites = cibles.filter((c) => c).map((c) => c.getBoundingClientRect());
    if (!boites.length) return;
    const haut = Math.min(...boites.map((b) => b.top));
    const bas = Math.max(...boites.map((b) => b.bottom));
    const cadre = this.el.cadre.getBoundingClientRect();
    if (haut < cadre.top || bas > cadre.bottom) this.el.cadre.scrollTop += (haut + bas - cadre.top - cadre.bottom) / 2;
  }

  // Saves the drawing shown, with the second set when it is shown and the
  // sentence of the step shown, by enregistreur(courant, operande, name, sentence).
  enregistrer(enregistreur) {
    this.dessiner();  // as it stands, not as it stood at the last frame
    const operande = this.el.figureOperande.hidden ? null : this.el.operande;
    const pas = this.pas.k < this.pas.total ? `-pas-${this.pas.k}` : '';  // the last step is the screen itself
    return enregistreur(this.el.courant, operande, `anneau-ecran-${this.oublies + this.indice + 1}${pas}`,
      this.pas.phrase() || phrase(this.ecrans[this.indice]));
  }
}
