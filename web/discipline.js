// The terminal's line discipline, as a terminal in its usual mode keeps it,
// between what is typed or loaded and the program's reads. It writes its
// echo to the terminal that it is given, and to nothing else.
import { CARACTERES } from './octets.js';

const TRANCHE_MS = 50;

// How a terminal echoes a byte: a control character as ^ and a letter.
function echo(code) {
  if (code === 10) return '\r\n';
  if (code === 0x7f) return '^?';
  return code < 0x20 ? `^${CARACTERES[code + 64]}` : CARACTERES[code];
}
function echoDe(octets) {
  let t = '';
  for (const o of octets) t += echo(o);
  return t;
}

// Bytes waiting for the program, in the blocks they came in; each block is
// either echoed already (typed) or to be echoed as the program reads it
// (a script). A read, as a terminal's, stops at the end of a line.
class attente {
  constructor() {
    this.blocs = [];
    this.premier = 0;  // the blocks before it are read
    this.debut = 0;  // in the first block
    this.taille = 0;
  }
  ajouter(octets, aEchoer) {
    if (octets.length === 0) return;
    this.blocs.push({ octets, aEchoer });
    this.taille += octets.length;
  }
  prendre(max) {
    const { octets, aEchoer } = this.blocs[this.premier];
    let fin = Math.min(octets.length, this.debut + max);
    const ligne = octets.indexOf(10, this.debut);
    if (ligne !== -1 && ligne < fin) fin = ligne + 1;
    const morceau = octets.subarray(this.debut, fin);
    this.taille -= morceau.length;
    this.debut = fin;
    if (fin === octets.length) this.suivant();
    return { morceau, aEchoer };
  }
  // The read blocks go in bulk, so that a paste of many lines costs each
  // line the same.
  suivant() {
    this.debut = 0;
    this.premier += 1;
    if (this.premier >= 1024 && 2 * this.premier >= this.blocs.length) {
      this.blocs.splice(0, this.premier);
      this.premier = 0;
    }
  }
}

// Typed characters are echoed and held until Enter sends the line with its
// line end; Backspace takes back the last one; Ctrl-D sends the line as it
// stands, or ends the input on an empty line; Ctrl-C interrupts the program,
// which never gets another byte, and calls surInterruption. Everything sent is kept, for
// the address that replays it. terminal: anything with write(text).
export class ligne {
  constructor(terminal) {
    this.terminal = terminal;
    this.courante = [];
    this.attente = new attente();
    this.envoyes = [];
    this.fin = false;
    this.reveil = null;
    this.repos = performance.now();  // when the page last had its turn
    this.interrompu = false;
    this.surInterruption = null;
  }
  // Whether input sent waits for the program to read it, Ctrl-D or not.
  get enCours() {
    return this.attente.taille > 0;
  }
  envoyer(octets, aEchoer) {
    this.envoyes.push(octets);
    this.attente.ajouter(octets, aEchoer);
    this.reveiller();
  }
  envoyerLigne(finDeLigne) {
    const octets = new Uint8Array(this.courante.length + (finDeLigne ? 1 : 0));
    octets.set(this.courante);
    if (finDeLigne) octets[this.courante.length] = 10;
    this.courante = [];
    this.envoyer(octets, false);
  }
  reveiller() {
    if (this.reveil) {
      const r = this.reveil;
      this.reveil = null;
      r();
    }
  }
  taper(donnees) {
    let affiche = '';
    for (const c of donnees) {
      if (c === '\x03') {  // even after Ctrl-D, while the program reads what came before it
        affiche += '^C\r\n';
        this.interrompre();
        break;
      }
      if (this.fin) continue;
      const code = c.codePointAt(0);
      if (c === '\r' || c === '\n') {
        affiche += '\r\n';
        this.envoyerLigne(true);
      } else if (code === 0x7f || code === 0x08) {
        const retire = this.courante.pop();
        if (retire !== undefined) affiche += retire < 0x20 ? '\b\b  \b\b' : '\b \b';
      } else if (code === 0x04) {
        if (this.courante.length === 0) {
          this.fin = true;
          this.reveiller();
        } else {
          this.envoyerLigne(false);
        }
      } else if (code <= 0xff) {
        this.courante.push(code);
        affiche += echo(code);
      }
    }
    if (affiche) this.terminal.write(affiche);
  }
  // A script's bytes go to the program as they are, shown as it reads them.
  charger(octets) {
    if (!this.fin) this.envoyer(octets, true);
  }
  // Ends the input at once, what was sent and not read dropped.
  arreter() {
    this.fin = true;
    this.attente = new attente();
    this.reveiller();
  }
  // As a terminal's interrupt ends a program: what it has not read is
  // dropped and its pending read never returns.
  interrompre() {
    if (this.interrompu) return;
    this.interrompu = true;
    this.arreter();
    this.surInterruption?.();
  }
  tout() {
    const n = this.envoyes.reduce((somme, b) => somme + b.length, 0);
    const octets = new Uint8Array(n);
    let i = 0;
    for (const b of this.envoyes) {
      octets.set(b, i);
      i += b.length;
    }
    return octets;
  }
  // Resolves to the number of bytes put at adresse in module.HEAPU8 (0 at
  // the end of input). A long run of pasted input lets the page show where
  // it stands every few tens of milliseconds.
  async lire(module, adresse, taille) {
    if (this.attente.taille > 0 && performance.now() - this.repos > TRANCHE_MS) {
      await new Promise((r) => {
        setTimeout(r, 0);
      });
      this.repos = performance.now();
    }
    if (this.interrompu) return new Promise(() => {});
    while (this.attente.taille === 0 && !this.fin) {
      await new Promise((r) => {
        this.reveil = r;
      });
      this.repos = performance.now();
    }
    if (this.interrompu) return new Promise(() => {});
    if (this.attente.taille === 0) return 0;
    const { morceau, aEchoer } = this.attente.prendre(taille);
    module.HEAPU8.set(morceau, adresse);
    if (aEchoer) this.terminal.write(echoDe(morceau));
    return morceau.length;
  }
}
