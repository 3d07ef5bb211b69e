// A phone's screen: the drawing stands below the terminal, which fills the
// window; after each command typed, the page scrolls so far that the drawing
// of the command comes into view, the terminal's last rows, where the
// prompt is, staying at the top of the window.

const ETROIT = '(max-width: 700px)';  // cours.css's phone layout
const RESTE = 56;  // px of the terminal's foot kept in view: the prompt's row and the one above

export class telephone {
  constructor(page) {
    this.page = page;
    this.etroit = window.matchMedia(ETROIT);
    this.attendu = false;
  }

  // A line sent from the keyboard: its screen, if it makes one, is to be seen.
  commande() {
    this.attendu = this.etroit.matches;
  }

  // After the drawing of a screen.
  apresImage() {
    if (!this.attendu) return;
    this.attendu = false;
    const cadre = this.page.getElementById('cadre').getBoundingClientRect();
    const terminal = this.page.getElementById('console').getBoundingClientRect();
    const haut = Math.min(cadre.height, window.innerHeight / 2);  // what is to be seen of the drawing
    const manque = cadre.top + haut - window.innerHeight;
    if (manque <= 0) return;
    window.scrollBy({ top: Math.min(manque, Math.max(0, terminal.bottom - RESTE)), behavior: 'instant' });
  }
}
