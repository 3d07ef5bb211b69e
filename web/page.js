// The page's wiring: the terminal in front of the program through the line
// discipline, sized to its box; the session's life, from loading the program
// to its end, with scripts loaded from files or from the page's address; the
// buttons; and every failure shown in the status line.
import { Terminal } from './xterm.mjs';
import { historique, phrase } from './historique.js';
import { ligne } from './discipline.js';
import { debit } from './debit.js';
import { journal } from './journal.js';
import { PREFIXE, base64url, depuisBase64url } from './base64url.js';
import { texte } from './octets.js';
import { annonceur } from './annonce.js';
import { arret } from './arret.js';
import { releve } from './pas.js';
import { choixAlgorithme } from './algorithme.js';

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

// After each key, the terminal reads out what comes next, up to 20 lines
// and then a message that there is more; but it counts lines by their line
// feeds, so that a long line would grow what it reads out, and the time to
// update it at every frame, without bound. That text stops at what 20 full
// rows hold, followed by the same message.
const LIGNES_LUES = 20;
function bornerLecture(annonces) {
  new MutationObserver(() => {
    const lu = annonces.textContent;
    const max = LIGNES_LUES * terminal.cols;
    if (lu.length <= max) return;
    const borne = `${lu.slice(0, max)}${Terminal.strings.tooMuchOutput}`;
    if (lu !== borne) annonces.textContent = borne;
  }).observe(annonces, { childList: true, characterData: true, subtree: true });
}
bornerLecture(boite.querySelector('.live-region'));
const ecrans = new historique(document);
const message = document.getElementById('message');
const relancer = document.getElementById('relancer');
const charger = document.getElementById('charger');
const fichier = document.getElementById('fichier');
const partager = document.getElementById('partager');
const adresse = document.getElementById('adresse');
const pied = document.getElementById('etat');
const annonces = new annonceur(document.getElementById('annonce'));
const arreter = document.getElementById('arreter');
const arretScript = new arret(arreter, () => terminal.focus());
const algorithmes = new choixAlgorithme(document.querySelector('[data-algorithme]'),
  document.querySelector('[data-comparaison-pas]'));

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

// A session: the program's input through the line discipline, its way to
// the terminal, which the echo takes too, and its output kept.
class session {
  constructor(echouer) {
    this.debit = new debit(terminal, echouer);
    this.entree = new ligne(this.debit);
    this.sortie = new journal();
  }
  // Ends the input and drops what waits for the terminal, so that the
  // program goes on to its end.
  arreter() {
    this.entree.arreter();
    this.debit.arreter();
  }
}

let courante = null;

function etat(texteEtat) {
  message.textContent = texteEtat;
}

// A failure: said in the status line, kept in window.uens.erreur; a new
// session may be tried.
function montrerEchec(raison) {
  window.uens.erreur = raison;
  etat(raison);
  relancer.hidden = false;
}
// The program's failure, or the page's while it runs, ends its session.
function echec(raison) {
  montrerEchec(raison);
  window.uens.termine = true;
  courante?.arreter();
}

async function demarrer(script) {
  courante?.arreter();
  const s = new session((e) => echouer(e));
  courante = s;
  let echouee = false;
  let interrompue = false;
  // A session that a new one has replaced, that failed or that was
  // interrupted, ends unseen.
  const vue = () => courante === s && !echouee && !interrompue;
  // An error in what the program calls of the page ends the session, and
  // never reaches the program.
  function echouer(e) {
    if (!vue()) return;
    echouee = true;
    echec(`Erreur dans la page : ${e?.message ?? e}`);
  }
  const garde = (f, sinon) => (...args) => {
    try {
      return f(...args);
    } catch (e) {
      echouer(e);
      return sinon;
    }
  };
  window.crochetUens({ sortie: () => s.sortie.texte(), octets: () => s.sortie.octets });
  const pas = new releve();
  Object.assign(window.uens, { pas: () => ecrans.pas.modele?.pas() ?? [], allerAuPas: (k) => ecrans.pas.aller(k),
    ecoule: () => s.debit.ecoule() });
  etat('Chargement du programme…');
  relancer.hidden = true;
  // The terminal's reset as its own escape sequence, parsed after what it
  // still holds of the session before, which it clears then.
  terminal.write('\x1bc');
  ecrans.vider();
  annonces.vider();
  s.entree.surInterruption = () => {
    if (!vue() || window.uens.termine) return;
    interrompue = true;
    interrompu();
  };
  // After each screen drawn, the last one is said, unless more input waits.
  ecrans.espacer = () => s.entree.enCours;
  ecrans.surErreur = echouer;
  ecrans.apresImage = () => vue() && !s.entree.enCours && annonces.annoncer(ecrans.dernier, phrase(ecrans.dernier));
  arretScript.suivre(s.entree);
  let module;
  try {
    module = await creerUens({
      // Returns: 1 when the terminal is behind, for the program to wait.
      uensEcrire: garde((octets) => {
        if (!vue()) return 0;
        s.sortie.ajouter(octets);
        const t = texte(octets);
        s.debit.write(t);
        annonces.ecrit(t);
        return s.debit.enRetard ? 1 : 0;
      }, 0),
      uensRattraper: () => s.debit.rattraper(),
      uensErreur: garde((octets) => vue() && s.debit.write(texte(octets))),
      async uensLire(adresseLue, taille) {
        if (vue()) annonces.lu();
        try {
          await s.debit.rattraper();
          return await s.entree.lire(module, adresseLue, taille);
        } catch (e) {
          echouer(e);
          return 0;
        }
      },
      uensPas: garde((adresseNoeud, champ, avant, apres, pile, variables) =>
        pas.ajouter(adresseNoeud, champ, avant, apres, pile, variables)),
      uensCadre: garde((numero, fonction, fichier) => pas.nommer(numero, fonction, fichier)),
      uensNomme: (numero) => pas.noms.has(numero),
      uensVariable: garde((numero, nom) => pas.nommerVariable(numero, nom)),
      uensOmises: garde((n) => pas.omettre(n)),
      uensEcran: garde(() => {
        const mots = pas.prendre();
        if (vue()) ecrans.ecran(module, mots);
        if (vue()) algorithmes.ecran(module, mots.length / 4);
      }),
      uensFin: garde((statut) => {
        s.entree.arreter();  // what is typed from now on goes nowhere, as after a program's exit
        if (!vue()) return;
        Object.assign(window.uens, { termine: true, statut });
        etat(`Le programme est terminé (statut ${statut}).`);
        relancer.hidden = false;
      }),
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
  algorithmes.brancher(module);
  etat('Le programme tourne.');
  if (script) {
    s.entree.charger(script);
    arretScript.suivre(s.entree);
  }
  module.callMain([]);
}

// Ctrl-C or the stop button: the session ends as a program that a
// terminal's interrupt ends, with status 130, its output so far kept.
function interrompu() {
  Object.assign(window.uens, { termine: true, statut: 130 });
  etat('Le programme a été interrompu (Ctrl-C, statut 130).');
  relancer.hidden = false;
  arretScript.suivre(null);
}

// The session's start, with the input that the page's address carries.
function demarrerDepuisAdresse() {
  if (!location.hash.startsWith(PREFIXE)) {
    demarrer(null);
    return;
  }
  const octets = depuisBase64url(location.hash.slice(PREFIXE.length));
  if (octets === null) {
    courante?.arreter();
    courante = null;
    window.crochetUens({ termine: true });
    echec("L'adresse ne porte pas une entrée en base64url : rien n'a été lancé.");
    return;
  }
  demarrer(octets);
}

async function chargerFichier(f) {
  const octets = new Uint8Array(await f.arrayBuffer());
  if (courante === null || window.uens.termine) demarrer(octets);
  else courante.entree.charger(octets);
  arretScript.suivre(courante.entree);
  terminal.focus();
}

terminal.onData((donnees) => {
  if (/[\r\n]/.test(donnees)) ecrans.revenir();  // a command typed brings the panel back to the screen it makes
  ecrans.pas.finir();  // a key typed while a step is shown goes to the end of the steps first
  courante?.entree.taper(donnees);
  if (donnees.length > 1) arretScript.suivre(courante?.entree);  // a paste may be a script
});
arreter.addEventListener('click', () => {
  courante?.entree.interrompre();
  terminal.focus();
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
  if (ev.inputType === 'insertText' && ev.data && !toucheEnfoncee) courante?.entree.taper(ev.data);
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
  adresse.value = `${location.href.split('#')[0]}${PREFIXE}${base64url(courante?.entree.tout() ?? new Uint8Array())}`;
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
  if (!ev.message.startsWith('ResizeObserver loop')) montrerEchec(`Erreur dans la page : ${ev.message}`);
});
window.addEventListener('unhandledrejection', (ev) => montrerEchec(`Erreur dans la page : ${ev.reason?.message ?? ev.reason}`));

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
