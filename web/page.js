// The page's wiring: the terminal in front of the program through the line
// discipline, sized to its box; the session's life, from loading the program
// to its end, with scripts loaded from files or from the page's address; the
// buttons; and every failure shown in the status line.
import { Terminal } from './xterm.mjs';
import { historique } from './historique.js';
import { ligne } from './discipline.js';
import { PREFIXE, base64url, depuisBase64url } from './base64url.js';
import { texte } from './octets.js';
import { journal } from './pas.js';

const LIGNES_MAX = 36;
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
  const entree = new ligne(terminal);
  session?.arreter();
  session = entree;
  // A session that a new one has replaced ends unseen.
  const vue = () => session === entree;
  window.crochetUens({ sortie: () => sortie.join('') });
  const pas = new journal();
  Object.assign(window.uens, { pas: () => ecrans.pas.modele?.pas() ?? [], allerAuPas: (k) => ecrans.pas.aller(k) });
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
      uensPas: (adresseNoeud, champ, avant, apres) => pas.ajouter(adresseNoeud, champ, avant, apres),
      uensEcran() {
        const mots = pas.prendre();
        if (vue()) ecrans.ecran(module, mots);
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
    window.crochetUens({ termine: true });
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

terminal.onData((donnees) => {
  ecrans.pas.finir();  // a command typed while the steps play starts from the end of them
  session?.taper(donnees);
});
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
window.crochetUens();
const script = document.createElement('script');
script.src = 'uens.js';
script.onload = () => {
  ajuster();
  demarrerDepuisAdresse();
};
script.onerror = () => echec("Le programme n'a pas pu être chargé : uens.js est introuvable.");
document.head.appendChild(script);
