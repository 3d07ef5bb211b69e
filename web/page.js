// The page: a terminal in its usual mode in front of the program, and the
// drawing of the current set after every screen, with the session's history.
import { Terminal } from './xterm.mjs';
import { historique } from './historique.js';

const terminal = new Terminal({ convertEol: true, cols: 80, rows: 36, fontSize: 14, scrollback: 100000 });
terminal.open(document.getElementById('console'));
terminal.focus();
const ecrans = new historique(document);
const message = document.getElementById('message');
const relancer = document.getElementById('relancer');

// One character per byte: the terminal shows ISO 8859-1.
const texte = (octets) => String.fromCharCode(...octets);

// The terminal's line discipline, as a terminal in its usual mode keeps it:
// typed characters are echoed and held until Enter sends the line with its
// line end; Backspace takes back the last one; Ctrl-D sends the line as it
// stands, or ends the input on an empty line.
class ligne {
  constructor() {
    this.courante = [];
    this.pretes = [];  // bytes sent, not yet read by the program
    this.fin = false;
    this.reveil = null;
  }
  envoyer(octets) {
    this.pretes.push(...octets);
    this.reveiller();
  }
  reveiller() {
    if (this.reveil) {
      const r = this.reveil;
      this.reveil = null;
      r();
    }
  }
  taper(donnees) {
    for (const c of donnees) {
      const code = c.codePointAt(0);
      if (this.fin) return;
      if (c === '\r' || c === '\n') {
        terminal.write('\r\n');
        this.envoyer([...this.courante, 10]);
        this.courante = [];
      } else if (code === 0x7f || code === 0x08) {
        const retire = this.courante.pop();
        if (retire !== undefined) terminal.write(retire < 0x20 ? '\b\b  \b\b' : '\b \b');
      } else if (code === 0x04) {
        if (this.courante.length === 0) {
          this.fin = true;
          this.reveiller();
        } else {
          this.envoyer(this.courante);
          this.courante = [];
        }
      } else if (code <= 0xff) {
        this.courante.push(code);
        terminal.write(code < 0x20 ? `^${String.fromCharCode(code + 64)}` : c);
      }
    }
  }
  // Resolves to the number of bytes put at adresse (0 at the end of input).
  async lire(module, adresse, taille) {
    while (this.pretes.length === 0 && !this.fin) {
      await new Promise((r) => {
        this.reveil = r;
      });
    }
    const n = Math.min(taille, this.pretes.length);
    module.HEAPU8.set(this.pretes.splice(0, n), adresse);
    return n;
  }
}

let session = null;

async function demarrer() {
  const sortie = [];
  const entree = new ligne();
  session = entree;
  window.uens = { sortie: () => sortie.join(''), termine: false };
  message.textContent = 'Le programme tourne.';
  relancer.hidden = true;
  terminal.reset();
  ecrans.vider();
  const module = await creerUens({
    uensEcrire(octets) {
      const t = texte(octets);
      sortie.push(t);
      terminal.write(t);
    },
    uensLire: (adresse, taille) => entree.lire(module, adresse, taille),
    uensEcran: () => ecrans.ecran(module),
    uensFin() {
      entree.fin = true;  // what is typed from now on goes nowhere, as after a program's exit
      window.uens.termine = true;
      message.textContent = 'Le programme est terminé.';
      relancer.hidden = false;
    },
  });
  module.callMain([]);
}

terminal.onData((donnees) => session?.taper(donnees));
relancer.addEventListener('click', () => {
  demarrer();
  terminal.focus();
});

// uens.js is a classic script that defines creerUens.
const script = document.createElement('script');
script.src = 'uens.js';
script.onload = demarrer;
document.head.appendChild(script);
