// Presentation mode, for a lecture hall: the terminal and the page's header
// and footer hidden, the drawing twice its size and the step's sentence
// large, the code panel beside them where there is room; a presentation
// clicker's keys step through the commands. Escape leaves it.

const ECHELLE = 2;  // the nodes' values at 26 px, readable from the back of a room
const MARGE_BAS = 12;  // under the frame, which fills the window's height
const ETROIT = '(max-width: 700px)';  // a phone, where the step buttons stand under the frame

// The keys a clicker sends, or a keyboard's, and where each goes.
const TOUCHES = {
  PageDown: 'avancer', ArrowRight: 'avancer', PageUp: 'reculer', ArrowLeft: 'reculer',
  Home: 'premier', End: 'dernier',
};

export class presentation {
  // ecrans: the page's historique; quitter(): called once the mode is left,
  // for the page to fit its terminal again.
  constructor(page, ecrans, quitter) {
    this.page = page;
    this.ecrans = ecrans;
    this.quitter = quitter;
    this.bouton = page.querySelector('[data-presentation]');
    this.cadre = page.getElementById('cadre');
    this.bouton.addEventListener('click', () => this.basculer(!this.actif));
    page.addEventListener('keydown', (ev) => this.touche(ev));
    window.addEventListener('resize', () => this.ajuster());
    // What stands above the frame may grow or shrink with each step.
    ecrans.pas.surAffichage.push(() => this.ajuster());
  }

  get actif() {
    return this.page.body.dataset.mode === 'presentation';
  }

  basculer(oui) {
    if (oui === this.actif) return;
    if (oui) this.page.body.dataset.mode = 'presentation';
    else delete this.page.body.dataset.mode;
    this.bouton.setAttribute('aria-pressed', String(oui));
    this.bouton.textContent = oui ? 'Quitter la présentation (Échap)' : 'Mode présentation';
    this.ecrans.echelle = oui ? ECHELLE : 1;
    this.ajuster();
    this.ecrans.prevoir();
    this.bouton.focus({ preventScroll: true });  // the terminal, hidden, cannot keep it
    if (oui) window.scrollTo(0, 0);  // the sentence and the frame first
    if (!oui) this.quitter?.();
  }

  // The frame as tall as the window leaves it, so that the drawing and its
  // sentence fill the screen and the frame scrolls to what each step wrote;
  // on a phone the step buttons under it stay in the window too. At a desk
  // the frame ends above the footer that stays in the window, at most as tall as its style says.
  ajuster() {
    if (!this.actif) {
      this.ajusterAuBureau();
      return;
    }
    const haut = this.cadre.getBoundingClientRect().top + window.scrollY;
    const dessous = window.matchMedia(ETROIT).matches ? this.page.getElementById('pas').offsetHeight + MARGE_BAS : 0;
    this.cadre.style.maxHeight = `${Math.max(160, window.innerHeight - haut - MARGE_BAS - dessous)}px`;
  }

  ajusterAuBureau() {
    const pied = this.page.getElementById('etat');
    if (window.matchMedia(ETROIT).matches || !pied || getComputedStyle(pied).position === 'static') {
      this.cadre.style.maxHeight = '';
      return;
    }
    const haut = this.cadre.getBoundingClientRect().top + window.scrollY;
    const reste = window.innerHeight - haut - pied.offsetHeight - MARGE_BAS;
    this.cadre.style.maxHeight = `min(30em, ${Math.max(160, reste)}px)`;
  }

  touche(ev) {
    if (!this.actif || ev.altKey || ev.ctrlKey || ev.metaKey || ev.shiftKey) return;
    if (ev.key === 'Escape') {
      ev.preventDefault();
      this.basculer(false);
      return;
    }
    const action = TOUCHES[ev.key];
    if (!action || this.garde(ev)) return;
    if (this.ecrans.pas.verrou) return;  // a video records the steps
    ev.preventDefault();
    this[action]();
  }

  // Whether the element focused takes the key itself: a list or a text
  // field all of them, a frame or the code the arrows, which scroll it; the
  // clicker's PageUp and PageDown, and Home and End, step from those.
  garde(ev) {
    if (ev.target.matches?.('select, textarea, input:not([type="checkbox"])')) return true;
    return ev.key.startsWith('Arrow') && Boolean(ev.target.matches?.('.cadre, [data-code]'));
  }

  // One step forward; past the last step of a command, the next screen's first.
  avancer() {
    const pas = this.ecrans.pas;
    if (pas.k < pas.total && pas.modele?.offert) {
      pas.allerEtArreter(pas.k + 1);
      return;
    }
    if (this.ecrans.indice >= this.ecrans.ecrans.length - 1) return;
    pas.arreter();
    this.ecrans.montrer(this.ecrans.indice + 1);
    pas.aller(0);
  }

  // One step back; before the first, the previous screen's last.
  reculer() {
    const pas = this.ecrans.pas;
    if (pas.k > 0 && pas.modele?.offert) {
      pas.allerEtArreter(pas.k - 1);
      return;
    }
    if (this.ecrans.indice <= 0) return;
    pas.arreter();
    this.ecrans.montrer(this.ecrans.indice - 1);
  }

  premier() {
    this.ecrans.pas.allerEtArreter(0);
  }

  dernier() {
    this.ecrans.pas.allerEtArreter(this.ecrans.pas.total);
  }
}
