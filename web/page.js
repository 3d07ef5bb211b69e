// The page: a terminal in its usual mode in front of the program, the
// drawing of the current set after every screen with the session's history,
// scripts loaded from files or from the page's address, and every failure
// shown in the status line.
import { Terminal } from './xterm.mjs';
import { historique } from './historique.js';

const LIGNES_MAX = 36;
const TRANCHE_MS = 50;
const COLONNES_MAX = 80;
// What the terminal says to screen readers, in the page's language.
Terminal.strings.promptLabel = 'Entrée du programme';
Terminal.strings.tooMuchOutput = 'Trop de texte pour être lu à mesure : parcourez les lignes du terminal.';
const terminal = new Terminal({
  convertEol: true, cols: COLONNES_MAX, rows: LIGNES_MAX, fontSize: 14, fontFamily: 'monospace',
  scrollback: 100000, screenReaderMode: true,
});
const boite = document.getElementById('console');
terminal.open(boite);
terminal.focus();
const ecrans = new historique(document);
const message = document.getElementById('message');
const relancer = document.getElementById('relancer');
const charger = document.getElementById('charger');
const fichier = document.getElementById('fichier');
const partager = document.getElementById('partager');
const adresse = document.getElementById('adresse');
const pied = document.getElementById('etat');

// One character per byte: the terminal shows ISO 8859-1. Bytes are turned
// into text one at a time, never spread into a call, so that a block of any
// size goes through.
const CARACTERES = Array.from({ length: 256 }, (_, i) => String.fromCharCode(i));
function texte(octets) {
  let t = '';
  for (const o of octets) t += CARACTERES[o];
  return t;
}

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

// The terminal's line discipline, as a terminal in its usual mode keeps it:
// typed characters are echoed and held until Enter sends the line with its
// line end; Backspace takes back the last one; Ctrl-D sends the line as it
// stands, or ends the input on an empty line. Everything sent is kept, for
// the address that replays it.
class ligne {
  constructor() {
    this.courante = [];
    this.attente = new attente();
    this.envoyes = [];
    this.fin = false;
    this.reveil = null;
    this.repos = performance.now();  // when the page last had its turn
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
      if (this.fin) break;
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
    if (affiche) terminal.write(affiche);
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
  // Resolves to the number of bytes put at adresse (0 at the end of input).
  // A long run of pasted input lets the page show where it stands every few
  // tens of milliseconds.
  async lire(module, adresse, taille) {
    if (this.attente.taille > 0 && performance.now() - this.repos > TRANCHE_MS) {
      await new Promise((r) => {
        setTimeout(r, 0);
      });
      this.repos = performance.now();
    }
    while (this.attente.taille === 0 && !this.fin) {
      await new Promise((r) => {
        this.reveil = r;
      });
      this.repos = performance.now();
    }
    if (this.attente.taille === 0) return 0;
    const { morceau, aEchoer } = this.attente.prendre(taille);
    module.HEAPU8.set(morceau, adresse);
    if (aEchoer) terminal.write(echoDe(morceau));
    return morceau.length;
  }
}

// The address's input: base64url (RFC 4648, section 5), without padding.
const PREFIXE = '#entree=';
function base64url(octets) {
  return btoa(texte(octets)).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}
function depuisBase64url(t) {
  if (!/^[A-Za-z0-9_-]*$/.test(t) || t.length % 4 === 1) return null;
  const binaire = atob(t.replaceAll('-', '+').replaceAll('_', '/'));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; ++i) octets[i] = binaire.charCodeAt(i);
  return octets;
}

// The terminal as wide as its box, 80 columns at most, and short enough that
// its last line, where the prompt is, stays in the window.
function ajuster() {
  const ecran = boite.querySelector('.xterm-screen');
  const cellule = { l: ecran.offsetWidth / terminal.cols, h: ecran.offsetHeight / terminal.rows };
  if (!cellule.l || !cellule.h) return;
  const style = getComputedStyle(boite);
  const largeur = boite.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  const haut = boite.getBoundingClientRect().top + window.scrollY;
  const hauteur = window.innerHeight - haut - pied.offsetHeight - 2 * parseFloat(style.paddingTop) - 8;
  const colonnes = Math.max(20, Math.min(COLONNES_MAX, Math.floor(largeur / cellule.l)));
  const lignes = Math.max(6, Math.min(LIGNES_MAX, Math.floor(hauteur / cellule.h)));
  if (colonnes !== terminal.cols || lignes !== terminal.rows) terminal.resize(colonnes, lignes);
}
window.addEventListener('resize', ajuster);
ajuster();

let session = null;

function etat(texteEtat) {
  message.textContent = texteEtat;
}

// A failure: said in the status line, kept in window.uens.erreur; a new
// session may be tried.
function signaler(raison) {
  window.uens.erreur = raison;
  etat(raison);
  relancer.hidden = false;
}
// The program's failure ends its session.
function echec(raison) {
  signaler(raison);
  window.uens.termine = true;
  if (session) session.fin = true;
}

async function demarrer(script) {
  const sortie = [];
  const entree = new ligne();
  session?.arreter();
  session = entree;
  // A session that a new one has replaced ends unseen.
  const vue = () => session === entree;
  window.uens = { sortie: () => sortie.join(''), termine: false, statut: null, erreur: '' };
  etat('Chargement du programme…');
  relancer.hidden = true;
  terminal.reset();
  ecrans.vider();
  let module;
  try {
    module = await creerUens({
      uensEcrire(octets) {
        const t = texte(octets);
        sortie.push(t);
        if (vue()) terminal.write(t);
      },
      uensErreur: (octets) => vue() && terminal.write(texte(octets)),
      uensLire: (adresseLue, taille) => entree.lire(module, adresseLue, taille),
      uensEcran() {
        if (vue()) ecrans.ecran(module);
      },
      uensFin(statut) {
        entree.fin = true;  // what is typed from now on goes nowhere, as after a program's exit
        if (!vue()) return;
        Object.assign(window.uens, { termine: true, statut });
        etat(`Le programme est terminé (statut ${statut}).`);
        relancer.hidden = false;
      },
      // While it loads, its failure is the load's, said below.
      onAbort: (quoi) => module && vue() && echec(`Le programme s'est arrêté : ${quoi}`),
    });
  } catch (e) {
    if (!vue()) return;
    // Emscripten's advice to rebuild is for developers, not for the page's users.
    const raison = String(e.message ?? e).replace(/\. Build with .*$/, '');
    echec(`Le programme n'a pas pu être chargé (uens.wasm) : ${raison}.`);
    return;
  }
  if (!vue()) return;
  etat('Le programme tourne.');
  if (script) entree.charger(script);
  module.callMain([]);
}

// The session's start, with the input that the page's address carries.
function demarrerDepuisAdresse() {
  if (!location.hash.startsWith(PREFIXE)) {
    demarrer(null);
    return;
  }
  const octets = depuisBase64url(location.hash.slice(PREFIXE.length));
  if (octets === null) {
    session?.arreter();
    session = null;
    window.uens = { sortie: () => '', termine: true, statut: null, erreur: '' };
    echec("L'adresse ne porte pas une entrée en base64url : rien n'a été lancé.");
    return;
  }
  demarrer(octets);
}

async function chargerFichier(f) {
  const octets = new Uint8Array(await f.arrayBuffer());
  if (session === null || window.uens.termine) demarrer(octets);
  else session.charger(octets);
  terminal.focus();
}

terminal.onData((donnees) => session?.taper(donnees));
// In screen-reader mode the terminal takes only the text that comes with a
// key press; text inserted without one (dictation, some on-screen keyboards)
// is taken here.
let toucheEnfoncee = false;
terminal.textarea.addEventListener('keydown', () => {
  toucheEnfoncee = true;
}, true);
terminal.textarea.addEventListener('keyup', () => {
  toucheEnfoncee = false;
}, true);
terminal.textarea.addEventListener('input', (ev) => {
  if (ev.inputType === 'insertText' && ev.data && !toucheEnfoncee) session?.taper(ev.data);
});
// Échap leaves the terminal for the page's buttons, which Tab then walks.
terminal.attachCustomKeyEventHandler((ev) => {
  if (ev.key !== 'Escape' || ev.ctrlKey || ev.altKey || ev.metaKey || ev.shiftKey) return true;
  if (ev.type === 'keydown') {
    ev.preventDefault();
    charger.focus();
  }
  return false;
});
relancer.addEventListener('click', () => {
  demarrer(null);
  terminal.focus();
});
charger.addEventListener('click', () => fichier.click());
fichier.addEventListener('change', () => {
  if (fichier.files.length > 0) chargerFichier(fichier.files[0]);
  fichier.value = '';
});
document.addEventListener('dragover', (ev) => ev.preventDefault());
document.addEventListener('drop', (ev) => {
  ev.preventDefault();
  if (ev.dataTransfer.files.length > 0) chargerFichier(ev.dataTransfer.files[0]);
});
partager.addEventListener('click', async () => {
  adresse.value = `${location.href.split('#')[0]}${PREFIXE}${base64url(session?.tout() ?? new Uint8Array())}`;
  adresse.parentElement.hidden = false;
  ajuster();
  adresse.focus();
  adresse.select();
  try {
    await navigator.clipboard.writeText(adresse.value);
  } catch {
    // The address stays selected in its field, to be copied by hand.
  }
});
window.addEventListener('hashchange', demarrerDepuisAdresse);
// An error in the page's own code leaves the program running. A resize
// observer whose changes take a second frame is reported as an error, but
// is none.
window.addEventListener('error', (ev) => {
  if (!ev.message.startsWith('ResizeObserver loop')) signaler(`Erreur dans la page : ${ev.message}`);
});
window.addEventListener('unhandledrejection', (ev) => signaler(`Erreur dans la page : ${ev.reason?.message ?? ev.reason}`));

// uens.js is a classic script that defines creerUens.
window.uens = { sortie: () => '', termine: false, statut: null, erreur: '' };
const script = document.createElement('script');
script.src = 'uens.js';
script.onload = () => {
  ajuster();
  demarrerDepuisAdresse();
};
script.onerror = () => echec("Le programme n'a pas pu être chargé : uens.js est introuvable.");
document.head.appendChild(script);
