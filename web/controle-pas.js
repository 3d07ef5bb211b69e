// The step control beside the drawing: the shown screen's command replayed
// one pointer write at a time, back and forth, played at a speed a person
// can follow, or jumped over by groups; each step said in a sentence. The
// screen drawn after the command is the last step, which a new screen starts
// at.
import { bilan } from './pas.js';
import { activer } from './boutons.js';
import { panneauCode } from './code.js';

const ELEMENTS = {
  boite: 'pas', debut: 'pas-debut', groupePrecedent: 'pas-groupe-precedent', precedent: 'pas-precedent',
  lecture: 'pas-lecture', suivant: 'pas-suivant', groupeSuivant: 'pas-groupe-suivant', fin: 'pas-fin',
  vitesse: 'pas-vitesse', phrase: 'pas-phrase', groupe: 'pas-groupe', lectures: 'pas-lectures',
};

export class controlePas {
  // redessiner(): draws the screen shown again, at the step shown (vue()).
  constructor(page, redessiner) {
    this.el = Object.fromEntries(Object.entries(ELEMENTS).map(([nom, id]) => [nom, page.getElementById(id)]));
    this.redessiner = redessiner;
    this.code = new panneauCode(page);
    this.modele = null;
    this.source = null;  // the screen's steps, reads included; modele is what is shown of them
    this.k = 0;
    this.adresses = false;
    this.minuterie = null;
    this.prevu = false;
    this.verrou = false;  // while a video records the steps, which it alone moves
    this.surAffichage = [];  // called after each showing of the control
    const clic = (nom, action) => this.el[nom].addEventListener('click', action);
    clic('debut', () => this.allerEtArreter(0));
    clic('precedent', () => this.allerEtArreter(this.k - 1));
    clic('suivant', () => this.allerEtArreter(this.k + 1));
    clic('fin', () => this.allerEtArreter(this.total));
    clic('groupePrecedent', () => this.allerEtArreter(this.debutDeGroupe()));
    clic('groupeSuivant', () => this.allerEtArreter(this.finDeGroupe()));
    clic('lecture', () => (this.minuterie ? this.arreter() : this.jouer()));
    this.el.vitesse.addEventListener('change', () => {
      if (this.minuterie) this.jouer();
    });
    // The steps with or without the reads and tests, from the end again.
    this.el.lectures.addEventListener('change', () => {
      const source = this.source;
      this.source = null;
      this.montrer(source, this.adresses);
      this.redessiner();
    });
  }

  get total() {
    return this.modele?.total ?? 0;
  }

  // The steps of the screen shown by the history (null for none), at their
  // end unless they are those already shown, which keep their step. The
  // control is said once a frame, however many screens come in it.
  montrer(modele, adresses) {
    this.adresses = adresses;
    if (modele !== this.source) {
      clearInterval(this.minuterie);
      this.minuterie = null;
      this.source = modele;
      this.modele = modele && !this.el.lectures.checked ? modele.ecritures() : modele;
      this.k = this.total;
    }
    if (this.prevu) return;
    this.prevu = true;
    requestAnimationFrame(() => {
      this.prevu = false;
      this.afficher();
    });
  }

  // Returns: the drawing of the step shown, or null at the end of the
  // steps, where the screen after the command is drawn.
  vue() {
    return this.modele?.offert && this.k < this.total ? this.modele.vue(this.k) : null;
  }

  // The second set at the step shown, or null as vue() is.
  vueOperande() {
    return this.modele?.offert && this.k < this.total ? this.modele.vueOperande(this.k) : null;
  }

  // Shows step k (0 to total); returns whether it could.
  aller(k) {
    if (!this.modele?.offert || !Number.isInteger(k) || k < 0 || k > this.total) return false;
    this.k = k;
    this.redessiner();
    this.afficher();
    return true;
  }

  allerEtArreter(k) {
    if (this.verrou) return;
    this.arreter();
    this.aller(k);
  }

  // To the end of the steps, as a key typed while a step is shown wants.
  finir() {
    if (this.k === this.total) return;
    this.allerEtArreter(this.total);
  }

  jouer() {
    if (this.verrou) return;
    clearInterval(this.minuterie);
    if (this.k >= this.total) this.aller(0);
    if (this.retenir?.()) {
      this.afficher();  // a question waits here: the guessing game says so
      return;
    }
    this.minuterie = setInterval(() => {
      if (this.retenir?.()) {
        this.arreter();  // the guessing game asks before this write
        return;
      }
      this.aller(this.k + 1);
      if (this.k >= this.total) this.arreter();
    }, Number(this.el.vitesse.value));
    this.afficher();
  }

  // Effects: the controls off while oui, for a recording of the steps.
  verrouiller(oui) {
    this.verrou = oui;
    this.afficher();
  }

  arreter() {
    clearInterval(this.minuterie);
    this.minuterie = null;
    if (this.modele) this.afficher();
  }

  // The nearest first step of a group before the step shown, else the ring
  // before the command.
  debutDeGroupe() {
    return Math.max(0, ...this.modele.groupes.map((g) => g.debut + 1).filter((d) => d < this.k));
  }

  // The nearest end of a group after the step shown.
  finDeGroupe() {
    return Math.min(this.total, ...this.modele.groupes.map((g) => g.fin).filter((f) => f > this.k));
  }

  afficher() {
    const m = this.modele;
    const offert = Boolean(m?.offert && m.total);
    const libre = offert && !this.verrou;
    this.el.boite.hidden = !m || m.premier;
    const [avant, apres] = [libre && this.k > 0, libre && this.k < this.total];
    activer([['debut', avant], ['groupePrecedent', avant], ['precedent', avant], ['lecture', libre],
      ['suivant', apres], ['groupeSuivant', apres], ['fin', apres]].map(([nom, oui]) => [this.el[nom], oui]));
    this.el.vitesse.disabled = !libre;
    this.el.lectures.disabled = !(m?.offert && this.source.total) || this.verrou;  // with the reads, if the writes are none
    this.el.lecture.setAttribute('aria-pressed', String(Boolean(this.minuterie)));
    this.el.lecture.textContent = this.minuterie ? 'Pause' : 'Jouer les pas';  // apart from the reads' box
    this.el.phrase.textContent = this.phrase();
    this.el.phrase.dataset.sorte = offert && m.lecture(this.k) ? 'lecture' : 'ecriture';
    const i = offert ? m.groupeDu(this.k) : -1;
    this.el.groupe.textContent = i < 0 ? '' : `Groupe ${i + 1} sur ${m.groupes.length} : ${m.groupes[i].texte}.`;
    this.code.montrer(offert && this.k > 0 ? m.pileDu(this.k - 1) : null);
    for (const f of this.surAffichage) f();
  }

  phrase() {
    const m = this.modele;
    if (!m || m.premier) return '';
    if (!m.offert) return `${bilan(m)} Les pas ne sont montrés que pour des anneaux dessinés en entier.`;
    if (m.total === 0) return bilan(m);
    if (this.k === 0) return `Pas 0 sur ${m.total} : l'anneau avant la commande.`;
    return `${m.phrase(this.k, this.adresses)}.`;
  }
}
