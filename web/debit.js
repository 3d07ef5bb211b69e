// The way to the terminal, as a pipe between a program and its terminal:
// text goes on to the terminal while it holds less than the high mark
// unparsed, waits here beyond that, and a writer told that the terminal is
// behind may wait until it is back under the low mark. Nothing is dropped,
// and an error that the terminal throws goes to the session, not to the
// writer.
const HAUT = 1 << 20;
const BAS = 1 << 18;
const MORCEAU = 1 << 16;  // the most handed to the terminal in one write

export class debit {
  // terminal: anything with write(text, callback) that calls callback once
  // it has parsed text; echec(erreur): told when the terminal throws.
  constructor(terminal, echec, { haut = HAUT, bas = BAS, morceau = MORCEAU } = {}) {
    Object.assign(this, { terminal, echec, haut, bas, morceau });
    this.file = [];  // text not yet handed to the terminal
    this.enFile = 0;
    this.enCours = 0;  // handed to it and not yet parsed
    this.attentes = [];
    this.vidanges = [];  // told once the terminal has parsed everything
    this.arrete = false;
  }

  write(texte) {
    if (this.arrete || !texte) return;
    this.file.push(texte);
    this.enFile += texte.length;
    this.pousser();
  }

  // True while the terminal is behind: past the high mark.
  get enRetard() {
    return !this.arrete && this.enCours + this.enFile > this.haut;
  }

  // Resolves once the terminal is back under the low mark; at once if it is
  // not behind.
  rattraper() {
    if (!this.enRetard) return Promise.resolve();
    return new Promise((r) => {
      this.attentes.push(r);
    });
  }

  // Resolves once the terminal has parsed all that was written here so far,
  // which is when it shows the end of a long output, not when the program
  // wrote it; at once after arreter().
  ecoule() {
    if (this.arrete || this.enCours + this.enFile === 0) return Promise.resolve();
    return new Promise((r) => {
      this.vidanges.push(r);
    });
  }

  // Drops what waits here and lets every waiting writer go on.
  arreter() {
    this.arrete = true;
    this.file = [];
    this.enFile = 0;
    this.liberer();
    this.vider();
  }

  pousser() {
    while (!this.arrete && this.file.length > 0 && this.enCours < this.haut) {
      const piece = this.prendre();
      this.enCours += piece.length;
      try {
        this.terminal.write(piece, () => this.parse(piece.length));
      } catch (e) {
        this.arreter();
        this.echec(e);
      }
    }
  }

  prendre() {
    const premier = this.file[0];
    const piece = premier.length > this.morceau ? premier.slice(0, this.morceau) : premier;
    if (piece === premier) this.file.shift();
    else this.file[0] = premier.slice(this.morceau);
    this.enFile -= piece.length;
    return piece;
  }

  parse(n) {
    this.enCours -= n;
    this.pousser();
    if (this.enCours + this.enFile <= this.bas) this.liberer();
    if (this.enCours + this.enFile === 0) this.vider();
  }

  liberer() {
    const attentes = this.attentes;
    this.attentes = [];
    for (const r of attentes) r();
  }

  vider() {
    const vidanges = this.vidanges;
    this.vidanges = [];
    for (const r of vidanges) r();
  }
}
