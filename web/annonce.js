// What a screen reader is told after each screen, in one polite live region:
// the command's result as the program printed it, and the drawing's sentence
// of what changed. The terminal's own text stays there to be read back.

const ECRAN = '\n\n TESTS DES ENSEMBLES';

// The result in what the program wrote between its last read and the screen
// that follows: its lines, blanks dropped, as one sentence.
export function resultat(bloc) {
  const fin = bloc.indexOf(ECRAN);
  if (fin === -1) return '';
  return bloc.slice(0, fin).split('\n').map((l) => l.trim()).filter((l) => l).join(' ');
}

export class annonceur {
  constructor(region) {
    this.region = region;
    this.vider();
  }

  // A new session: nothing written, nothing said.
  vider() {
    this.morceaux = [];
    this.bloc = '';
    this.dit = null;
    this.region.textContent = '';
  }

  ecrit(texte) {
    this.morceaux.push(texte);
  }

  // The program reads: what it wrote since its last read is complete, for
  // the program flushes its output before each read.
  lu() {
    if (!this.morceaux.length) return;
    this.bloc = this.morceaux.join('');
    this.morceaux = [];
  }

  // Says the result of the screen ecran and its sentence, once for each screen.
  annoncer(ecran, phrase) {
    if (ecran === this.dit) return;
    this.dit = ecran;
    const r = resultat(this.bloc);
    this.region.textContent = r ? `${r} ${phrase}` : phrase;
  }
}
