// The page's wiring: the terminal in front of the program through the line
// discipline, sized to its box; the session's life, from loading the program
// to its end, with scripts loaded from files or from the page's address; the
// buttons; and every failure shown in the status line.
import { Terminal } from './xterm.mjs';
import { historique, phrase } from './historique.js';
import { ligne } from './discipline.js';
import { debit } from './debit.js';
import { journal } from './journal.js';
import { PREFIXE } from './base64url.js';
import { texte } from './octets.js';
import { annonceur } from './annonce.js';
import { arret } from './arret.js';
import { releve } from './pas.js';
import { choixAlgorithme } from './algorithme.js';
import { presentation } from './presentation.js';
import { devinette } from './devinette.js';
import { video } from './video.js';
import { telephone } from './telephone.js';
import { lien, lireLien, rendezVous, LONGUEUR_MAX } from './lien.js';
import { telecharger } from './export.js';

const LIGNES_MAX = 36;
// What the terminal sends for the arrows left and right, PageUp, PageDown,
// Home and End, in both of its cursor modes.
const TOUCHES_DE_PAS = new Set(['\x1b[D', '\x1b[C', '\x1bOD', '\x1bOC', '\x1b[5~', '\x1b[6~', '\x1b[H', '\x1b[F',
  '\x1bOH', '\x1bOF']);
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
const enPresentation = new presentation(document, ecrans, () => ajuster());
const jeu = new devinette(document, ecrans.pas);
const film = new video(document, ecrans);
const portable = new telephone(document);
const arrivee = new rendezVous(ecrans, () => courante?.entree.enCours);
const partageLong = document.getElementById('partage-long');
const algorithmes = new choixAlgorithme(document.querySelector('[data-algorithme]'),
  document.querySelector('[data-comparaison-pas]'));
ecrans.surEcran = (joint) => algorithmes.montrer(joint.comparaison ?? null);  // each screen's own counts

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

// The program compiled once for the page, at the first session: each session
// makes its own instance of it, so that a new session compiles nothing and
// leaves no compiled code behind it. A failure is tried again at the next.
let compilation = null;
function programme() {
  compilation ??= fetch('uens.wasm').then((reponse) => {
    if (!reponse.ok) throw new Error("failed to load wasm binary file at 'uens.wasm'");
    return reponse.arrayBuffer();
  }).then((octets) => WebAssembly.compile(octets)).catch((e) => {
    compilation = null;
    throw e;
  });
  return compilation;
}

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

// cible: the screen and step that an opened link asks for, if any.
async function demarrer(script, cible = {}) {
  courante?.arreter();
  arrivee.attendre(cible.ecran, cible.pas);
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
    pasCourant: () => ecrans.pas.k, lien: () => lienDuPas(),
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
  ecrans.apresImage = () => {
    portable.apresImage();
    return vue() && !s.entree.enCours && annonces.annoncer(ecrans.dernier, phrase(ecrans.dernier));
  };
  arretScript.suivre(s.entree);
  let module;
  let refuser;
  const instanciation = new Promise((_, r) => {
    refuser = r;
  });
  try {
    module = await Promise.race([instanciation, creerUens({
      instantiateWasm(imports, recevoir) {
        programme().then((m) => WebAssembly.instantiate(m, imports)).then((instance) => recevoir(instance), refuser);
        return {};
      },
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
        if (vue()) ecrans.ecran(module, mots, { comparaison: algorithmes.ecran(module, mots.length / 4) });
        if (vue()) arrivee.ecran();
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
    })]);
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
  const ouvert = lireLien(location.hash);
  if (ouvert === null) {
    courante?.arreter();
    courante = null;
    window.crochetUens({ termine: true });
    echec("L'adresse ne porte pas une entrée en base64url : rien n'a été lancé.");
    return;
  }
  const lectures = document.querySelector('[data-lectures]');
  if (lectures.checked !== ouvert.lectures) {
    lectures.checked = ouvert.lectures;
    lectures.dispatchEvent(new Event('change'));
  }
  demarrer(ouvert.octets, ouvert);
}

async function chargerFichier(f) {
  const octets = new Uint8Array(await f.arrayBuffer());
  if (courante === null || window.uens.termine) demarrer(octets);
  else courante.entree.charger(octets);
  arretScript.suivre(courante.entree);
  terminal.focus();
}

terminal.onData((donnees) => {
  if (/[\r\n]/.test(donnees)) {
    ecrans.revenir();  // a command typed brings the panel back to the screen it makes
    portable.commande();
  }
  // A key typed while a step is shown goes to the end of the steps first,
  // but for those that step through a presentation, which leave it.
  if (!TOUCHES_DE_PAS.has(donnees)) ecrans.pas.finir();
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
// Tab past the footer's last control goes on to the drawing's panel, which
// stands before it in the page, rather than out of the page.
const CONTROLES = 'button:not(:disabled), input:not(:disabled):not([type="file"]), select:not(:disabled), [tabindex="0"]';
pied.addEventListener('keydown', (ev) => {
  if (ev.key !== 'Tab' || ev.shiftKey || ev.ctrlKey || ev.altKey || ev.metaKey) return;
  const vus = (racine) => [...racine.querySelectorAll(CONTROLES)].filter((c) => c.checkVisibility());
  if (ev.target !== vus(pied).at(-1)) return;
  ev.preventDefault();
  vus(document.getElementById('dessin'))[0]?.focus();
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
// The link to the screen and step shown: it leaves them out at the last
// screen's end, where a link opens anyway. null when it is too long.
function lienDuPas(envoyes = courante ? courante.entree.tout() : new Uint8Array()) {
  if (envoyes === null) return null;  // its first bytes are no longer kept
  const p = ecrans.pas;
  const dernier = ecrans.indice === ecrans.ecrans.length - 1 && p.k === p.total;
  const ou = ecrans.indice < 0 || dernier ? {} : { ecran: ecrans.oublies + ecrans.indice + 1, pas: p.k };
  ou.lectures = document.querySelector('[data-lectures]').checked;
  return lien(location.href.split('#')[0], envoyes, ou);
}
// A short word in the status line, which then says again what it said,
// unless something else has been said since.
const DUREE_CONFIRMATION = 5000;  // ms
function confirmer(mot) {
  const avant = message.textContent;
  etat(mot);
  setTimeout(() => message.textContent === mot && etat(avant), DUREE_CONFIRMATION);
}
partager.addEventListener('click', async () => {
  const envoyes = courante ? courante.entree.tout() : new Uint8Array();
  if (envoyes === null) {
    adresse.parentElement.hidden = true;
    partageLong.hidden = true;
    etat("La session a envoyé plus de 64 Mio : ses premiers octets ne sont plus gardés, l'adresse ne la rejouerait pas.");
    return;
  }
  const l = lienDuPas(envoyes);
  adresse.parentElement.hidden = l === null;
  partageLong.hidden = l !== null;
  if (l === null) {
    document.getElementById('partage-raison').textContent = `La session est trop longue pour un lien : les navigateurs n'ouvrent pas d'adresse de plus de ${LONGUEUR_MAX.toLocaleString('fr-FR')} caractères. Enregistrez-la comme script, qu'ouvre « Charger un script… ».`;
    ajuster();
    document.getElementById('enregistrer-session').focus();
    return;
  }
  adresse.value = l;
  ajuster();
  adresse.focus();
  adresse.select();
  try {
    await navigator.clipboard.writeText(adresse.value);
    confirmer('Lien copié.');
  } catch {
    confirmer('Lien prêt, sélectionné dans son champ : copiez-le (Ctrl-C).');
  }
});
document.getElementById('enregistrer-session').addEventListener('click', () => {
  telecharger(new Blob([courante?.entree.tout() ?? new Uint8Array()], { type: 'text/plain' }), 'session-uens.txt');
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
