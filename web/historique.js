// The panel of a session's screens: each screen as memoire.js reads it from
// the program, kept in a history that the panel steps through. It shows one
// of them, the last unless the user stepped back, with what the command
// changed in words, and redraws it when asked for the addresses or when its
// frame changes width.
import { dessiner, resume } from './dessin.js';
import { lecteur } from './memoire.js';
import { suivi } from './pas.js';
import { controlePas } from './controle-pas.js';

const GARDES = 1000;  // screens kept: the oldest go first, so that a long script cannot fill the memory
const ECHELLE_OPERANDE = 0.8;  // its values still 10 px high; too small for its addresses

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

const ELEMENTS = {
  courant: 'anneau', operande: 'operande', figureOperande: 'figure-operande', cadre: 'cadre', resume: 'resume',
  numero: 'ecran-numero', precedent: 'ecran-precedent', suivant: 'ecran-suivant', dernier: 'ecran-dernier',
  adresses: 'adresses', enregistrer: 'enregistrer',
};

export class historique {
  // The panel's elements are those of the drawing's section of the page.
  constructor(page) {
    this.el = Object.fromEntries(Object.entries(ELEMENTS).map(([nom, id]) => [nom, page.getElementById(id)]));
    this.adresses = false;
    this.lecteur = new lecteur();
    this.suivi = new suivi();
    this.pas = new controlePas(page, (vue) => this.dessinerPas(vue));
    this.vider();
    this.el.precedent.addEventListener('click', () => this.montrer(this.indice - 1));
    this.el.suivant.addEventListener('click', () => this.montrer(this.indice + 1));
    this.el.dernier.addEventListener('click', () => this.montrer(this.ecrans.length - 1));
    this.el.adresses.addEventListener('click', () => {
      this.adresses = !this.adresses;
      this.el.adresses.setAttribute('aria-pressed', String(this.adresses));
      this.montrer(this.indice);
    });
    this.el.enregistrer.addEventListener('click', () => this.enregistrer());
    // The frame's size, kept from here rather than read for each screen,
    // which would lay the whole page out again each time.
    this.largeur = 0;
    this.hauteur = 0;
    new ResizeObserver(([cadre]) => {
      const largeur = cadre.contentRect.width;
      this.hauteur = cadre.contentRect.height;
      if (largeur === this.largeur) return;
      this.largeur = largeur;
      if (this.ecrans.length) this.montrer(this.indice);
    }).observe(this.el.cadre);
  }

  // A new session: no screen yet.
  vider() {
    this.ecrans = [];
    this.oublies = 0;  // screens dropped from the start
    this.indice = -1;
    this.lecteur.vider();
    this.suivi.vider();
  }

  // Records the screen that the program has just written, with the steps of
  // its command (the words of pas.js's releve), and shows it if the last one was showing.
  ecran(module, mots = new Uint32Array(0)) {
    const ecran = this.lecteur.ecran(module);
    ecran.pas = this.suivi.ecran(mots, module, this.lecteur.avant.ordre);
    const suivre = this.indice === this.ecrans.length - 1;
    this.ecrans.push(ecran);
    if (this.ecrans.length > GARDES) {
      this.ecrans.shift();
      ++this.oublies;
      this.indice = Math.max(this.indice - 1, 0);
    }
    this.montrer(suivre ? this.ecrans.length - 1 : this.indice);
  }

  montrer(k) {
    if (k < 0 || k >= this.ecrans.length) return;
    this.indice = k;
    const ecran = this.ecrans[k];
    const largeur = this.largeur || this.el.cadre.clientWidth;
    dessiner(this.el.courant, ecran.courant,
      { largeur, nom: 'e', adresses: this.adresses, titre: 'Ensemble courant' });
    this.el.figureOperande.hidden = !ecran.operande;
    if (ecran.operande) {
      dessiner(this.el.operande, ecran.operande, { largeur, nom: 'autre', adresses: false, echelle: ECHELLE_OPERANDE,
        titre: 'Second ensemble lu par la commande' });
    } else {
      this.el.operande.replaceChildren();
    }
    const dernier = k === this.ecrans.length - 1;
    const [numero, total] = [this.oublies + k + 1, this.oublies + this.ecrans.length];
    this.el.numero.textContent = `Écran ${numero} sur ${total}${dernier ? '' : ' (passé)'}`;
    this.el.precedent.disabled = k === 0;
    this.el.precedent.title = this.oublies && k === 0 ? `Les ${this.oublies} premiers écrans ne sont plus gardés.` : '';
    this.el.suivant.disabled = dernier;
    this.el.dernier.disabled = dernier;
    this.el.resume.textContent = `Ensemble courant : ${resume(ecran.courant, 'e', true)}.${changements(ecran)}`;
    this.pas.montrer(ecran.pas, this.adresses);
    const defile = Number(this.el.courant.getAttribute('height')) > this.hauteur;
    if (defile && !this.voirPrevu) {  // once a frame, however many screens come in it
      this.voirPrevu = true;
      requestAnimationFrame(() => {
        this.voirPrevu = false;
        this.voirChangement();
      });
    }
  }

  // Draws a step of the shown screen's command, or that screen itself.
  dessinerPas(vue) {
    if (!vue) {
      this.montrer(this.indice);
      return;
    }
    dessiner(this.el.courant, vue, { largeur: this.largeur || this.el.cadre.clientWidth, nom: 'e',
      adresses: this.adresses, titre: 'Ensemble courant, pas à pas' });
  }

  // Scrolls the frame, not the page, to the first node made by the command,
  // or else to the head and its handle, when they are out of sight.
  voirChangement() {
    const svg = this.el.courant;
    const nouveau = svg.querySelector('.maillon.nouveau');
    const cibles = nouveau ? [nouveau] : [svg.querySelector('.maillon.tete'), svg.querySelector('.poignee')];
    const boites = cibles.filter((c) => c).map((c) => c.getBoundingClientRect());
    if (!boites.length) return;
    const haut = Math.min(...boites.map((b) => b.top));
    const bas = Math.max(...boites.map((b) => b.bottom));
    const cadre = this.el.cadre.getBoundingClientRect();
    if (haut < cadre.top || bas > cadre.bottom) this.el.cadre.scrollTop += (haut + bas - cadre.top - cadre.bottom) / 2;
  }

  // Saves the drawing shown as a file that stands alone, with its styles.
  enregistrer() {
    const copie = this.el.courant.cloneNode(true);
    copie.removeAttribute('aria-describedby');  // the page's summary is not in the file
    const feuille = [...document.styleSheets].find((f) => f.href?.endsWith('/dessin.css'));
    const style = document.createElementNS('http://www.w3.org/2000/svg', 'style');
    style.textContent = feuille ? [...feuille.cssRules].map((r) => r.cssText).join('\n') : '';
    copie.prepend(style);
    const fichier = new Blob([new XMLSerializer().serializeToString(copie)], { type: 'image/svg+xml' });
    const lien = document.createElement('a');
    lien.href = URL.createObjectURL(fichier);
    lien.download = `anneau-ecran-${this.indice + 1}.svg`;
    lien.click();
    URL.revokeObjectURL(lien.href);
  }
}
