// The stop button, shown while a script runs: while input sent in one go
// still waits for the program to read it. It is checked once a frame while
// shown, which costs the script nothing.
export class arret {
  // retour: where the focus goes when the button goes while it has it.
  constructor(bouton, retour) {
    this.bouton = bouton;
    this.retour = retour;
    this.entree = null;
    this.prevu = false;
  }

  // entree: the session's line discipline, which may have a script to run.
  suivre(entree) {
    this.entree = entree;
    this.verifier();
  }

  verifier() {
    const enCours = Boolean(this.entree?.enCours);
    if (!enCours && document.activeElement === this.bouton) this.retour();
    this.bouton.hidden = !enCours;
    if (enCours && !this.prevu) {
      this.prevu = true;
      requestAnimationFrame(() => {
        this.prevu = false;
        this.verifier();
      });
    }
  }
}
