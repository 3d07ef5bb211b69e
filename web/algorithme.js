// The choice of the algorithms that e, f, g and j run, the library's or the
// course's, and after each such command the steps that both take: the one
// that ran counted from the steps the page received, the other from the
// program's count of its run on the same operands, which the page never sees.

const NOMS = ['bibliothèque', 'définition'];
const VALEURS = ['bibliotheque', 'definition'];

// Returns: the sentence for the steps of each algorithm, the one that ran
// first; null for a command that ran no operation.
export function comparaisonPas(executee, pasRecus, pasOperation) {
  if (executee < 0) return null;
  const autre = 1 - executee;
  // The other algorithm's command: the same steps but for the operation's.
  const pasAutre = pasOperation[autre] < 0 ? null : pasRecus - pasOperation[executee] + pasOperation[autre];
  const dit = (k, n) => (n === null ? `${NOMS[k]} : non compté, faute de mémoire` : `${NOMS[k]} : ${n} pas`);
  return { texte: `${dit(executee, pasRecus)} ; ${dit(autre, pasAutre)}`, executee: VALEURS[executee] };
}

export class choixAlgorithme {
  constructor(liste, paragraphe) {
    this.liste = liste;
    this.paragraphe = paragraphe;
    this.module = null;
    liste.addEventListener('change', () => this.appliquer());
  }

  // Effects: a new session's program runs the algorithms chosen.
  brancher(module) {
    this.module = module;
    this.appliquer();
    this.montrer(null);
  }

  appliquer() {
    this.module?._uens_algorithme(VALEURS.indexOf(this.liste.value));
  }

  // After each screen: pasRecus, the steps of its command. Returns: its
  // comparison, kept with the screen for the history to show it again.
  ecran(module, pasRecus) {
    const pas = [module._uens_pas_algorithme(0), module._uens_pas_algorithme(1)];
    return comparaisonPas(module._uens_algorithme_execute(), pasRecus, pas);
  }

  montrer(c) {
    const p = this.paragraphe;
    p.hidden = c === null;
    p.textContent = c?.texte ?? '';
    if (c === null) {
      delete p.dataset.executee;
      return;
    }
    p.dataset.executee = c.executee;
  }
}
