// The guessing game: before each write into a node is shown, the page asks
// which node it goes into; the student clicks the node in the drawing, or
// picks it in a list, and the page says whether the guess was right, shows
// the step and keeps the score of the command. Played, the steps stop at
// each question.

// The writes asked about: a node's own fields. A node made, released, or the
// handle e written is no node to point at before the step.
const DEVINEES = new Set(['prec', 'suiv', 'val']);
const NOEUD = 'svg[data-anneau] .maillon[data-adresse]';

export class devinette {
  // pas: the page's controlePas.
  constructor(page, pas) {
    this.page = page;
    this.pas = pas;
    const id = (nom) => page.getElementById(nom);
    this.el = { bouton: page.querySelector('[data-devinette]'), boite: id('jeu'), question: id('devinette-question'),
      choix: id('devinette-choix'), repondre: id('devinette-repondre'),
      resultat: page.querySelector('[data-devinette-resultat]'), score: page.querySelector('[data-score]'),
      pour: id('devinette-pour'), attente: id('devinette-attente') };
    this.actif = false;
    this.source = null;  // the screen's steps that the score counts
    this.etapes = new WeakMap();  // each model's steps, as pas() gives them
    this.reprendre = null;  // the step that a question stopped the steps' playing at
    this.el.bouton.addEventListener('click', () => this.basculer(!this.actif));
    this.el.repondre.addEventListener('click', () => this.deviner(Number(this.el.choix.value)));
    page.addEventListener('click', (ev) => {
      const noeud = this.actif && ev.target.closest?.(NOEUD);
      if (noeud) this.deviner(Number(noeud.dataset.adresse));
    });
    pas.surAffichage.push(() => this.suivre());
    pas.retenir = () => this.retenir();
  }

  basculer(oui) {
    this.actif = oui;
    this.el.bouton.setAttribute('aria-pressed', String(oui));
    this.el.boite.hidden = !oui;
    this.compter(0, 0);
    this.dire(null, '');
    this.source = this.pas.source;
    if (oui && this.pas.modele?.offert && this.pas.k === this.pas.total) this.pas.allerEtArreter(0);  // else where asked
    this.suivre();
  }

  // Whether the steps played stop at the step shown, to ask.
  retenir() {
    const oui = this.actif && this.ecritureSuivante() !== null;
    if (oui) this.reprendre = this.pas.k;
    return oui;
  }

  // The write that the step after the one shown makes into a node drawn:
  // its step, or null.
  ecritureSuivante() {
    const m = this.pas.modele;
    if (!m?.offert || this.pas.k >= this.pas.total) return null;
    if (!this.etapes.has(m)) this.etapes.set(m, m.pas());
    const p = this.etapes.get(m)[this.pas.k];
    return DEVINEES.has(p.champ) ? p : null;
  }

  // After each showing of the steps: a new command starts its score and its
  // steps from the first; a step before a write asks its question, once
  // the drawing of that step is on the page.
  suivre() {
    if (!this.actif) {
      this.page.body.removeAttribute('data-devinette');
      return;
    }
    if (this.pas.source !== this.source) {
      this.source = this.pas.source;
      this.compter(0, 0);
      this.dire(null, '');
      // Unless a step was asked for since the screen came.
      if (this.pas.modele?.offert && this.pas.k === this.pas.total) this.pas.aller(0);
    }
    const p = this.ecritureSuivante();
    this.page.body.removeAttribute('data-devinette');
    // The steps played wait at the question shown, as they did when asked.
    this.el.attente.textContent = p && this.reprendre === this.pas.k
      ? 'Les pas joués attendent votre réponse, puis reprennent.' : '';
    if (!p) {
      this.el.question.textContent = this.pas.modele?.offert && this.pas.total
        ? 'Pas de question à ce pas : avancez jusqu\'à une écriture.' : 'Pas de question : cette commande n\'a pas de pas.';
      this.el.choix.replaceChildren();
      this.el.choix.disabled = this.el.repondre.disabled = true;
      return;
    }
    requestAnimationFrame(() => this.poser(p));
  }

  poser(p) {
    if (this.ecritureSuivante() !== p || !this.dessine(p.adresse)) return;  // moved since, or not a node drawn
    const noeuds = [...this.page.querySelectorAll(NOEUD)];
    this.page.body.dataset.devinette = 'question';
    this.el.question.textContent = `Pas ${this.pas.k + 1} : une écriture du champ ${p.champ}. `
      + 'Dans quel maillon va-t-elle ? Cliquez-le dans le dessin, ou choisissez-le ci-dessous.';
    this.el.choix.replaceChildren(...noeuds.map((n, i) => {
      const o = this.page.createElement('option');
      o.value = n.dataset.adresse;
      o.textContent = `${i + 1}. maillon ${n.querySelector('.val')?.textContent ?? n.dataset.val ?? '?'}`;
      return o;
    }));
    this.el.choix.disabled = this.el.repondre.disabled = false;
  }

  dessine(adresse) {
    return [...this.page.querySelectorAll(NOEUD)].some((n) => Number(n.dataset.adresse) === adresse);
  }

  // A guess, while the step shown comes before a write into a node drawn,
  // asked or about to be: said right or wrong, counted, then the step is shown.
  deviner(adresse) {
    const p = this.actif && this.ecritureSuivante();
    if (!p || !this.dessine(p.adresse)) return;
    const juste = adresse === p.adresse;
    this.dire(`Réponse au pas ${this.pas.k + 1} (écriture du champ ${p.champ}) : `, juste ? 'juste' : 'faux');
    this.compter(this.justes + (juste ? 1 : 0), this.essais + 1);
    const reprendre = this.reprendre === this.pas.k;
    this.reprendre = null;
    this.pas.allerEtArreter(this.pas.k + 1);
    if (reprendre) this.pas.jouer();
  }

  // The last answer's result, and the step it answered (pour; null for none).
  dire(pour, resultat) {
    this.el.pour.textContent = pour ?? '';
    this.el.resultat.textContent = resultat;
    if (resultat) this.el.resultat.dataset.devinetteResultat = resultat;
  }

  compter(justes, essais) {
    this.justes = justes;
    this.essais = essais;
    this.el.score.textContent = `${justes} juste sur ${essais}`;
  }
}
