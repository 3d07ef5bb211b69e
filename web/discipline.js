// The terminal's line discipline, as a terminal in its usual mode keeps it,
// between what is typed or loaded and the program's reads. It writes its
// echo to the terminal that it is given, and to nothing else.
import { texte } from './octets.js';
import { journal } from './journal.js';

const TRANCHE_MS = 50;
const ECHO_MAX = 1 << 20;  // a long paste's echo goes in writes of about this many characters
const LIGNE_GARDEE = 1 << 16;  // past this, the line's buffer goes once the line is sent
const ENVOYES_BLOC = 1 << 16;  // what is sent is kept in blocks of this size: a short session's take little
const utf8 = new TextEncoder();

// How a terminal echoes a byte: a control character as ^ and a letter.
function echo(code) {
  if (code === 10) return '\r\n';
  if (code === 0x7f) return '^?';
  return `^${String.fromCharCode(code + 64)}`;
}
const echoDe = (octets) => texte(octets).replace(/[\0-\x1f\x7f]/g, (c) => echo(c.charCodeAt(0)));
// Every other character, ISO 8859-1's and the rest, is echoed as itself.
const seEchoe = (code) => code >= 0x20 && code !== 0x7f;

// The bytes of the line being typed. A character up to U+00FF is its byte;
// one past it is its UTF-8 bytes, as a UTF-8 terminal sends it, whose
// bounds are kept so that Backspace takes it back whole.
class saisie {
  constructor() {
    this.vider();
  }
  vider() {
    if (!(this.octets?.length <= LIGNE_GARDEE)) this.octets = new Uint8Array(64);
    this.n = 0;
    this.larges = [];  // the start and the end of each character of several bytes
  }
  place(k) {
    if (this.n + k <= this.octets.length) return;
    const plus = new Uint8Array(2 * (this.n + k));
    plus.set(this.octets.subarray(0, this.n));
    this.octets = plus;
  }
  // c: the character whose code is code, as text; read only past U+00FF.
  ajouter(c, code) {
    this.place(4);
    if (code <= 0xff) {
      this.octets[this.n++] = code;
      return;
    }
    const debut = this.n;
    this.n += utf8.encodeInto(c, this.octets.subarray(this.n)).written;
    this.larges.push(debut, this.n);
  }
  // Returns: the code of the character taken back, or undefined on an empty line.
  retirer() {
    if (this.n === 0) return undefined;
    if (this.larges.at(-1) !== this.n) return this.octets[--this.n];
    this.larges.pop();
    this.n = this.larges.pop();
    return 0x100;
  }
  get vide() {
    return this.n === 0;
  }
  // Returns: the line's bytes, with a line end if asked for, a view that
  // holds until the next line is typed; the line is then empty.
  prendre(finDeLigne) {
    this.place(1);
    if (finDeLigne) this.octets[this.n++] = 10;
    const octets = this.octets.subarray(0, this.n);
    this.vider();
    return octets;
  }
}

// Bytes waiting for the program: a script as the block it came in, to be
// echoed as the program reads it, and the lines typed since, echoed
// already, one after the other in one buffer of their own up to one sent
// without a line end, so that a paste of many lines waits as its bytes and
// no more. A block goes as soon as it is read. A read, as a terminal's,
// stops at the end of a line.
class attente {
  constructor() {
    this.blocs = [];
    this.premier = 0;  // the blocks before it are read
    this.debut = 0;  // in the first block
    this.taille = 0;
  }
  // A script's bytes are kept as they are; typed ones are copied.
  ajouter(octets, aEchoer) {
    if (octets.length === 0) return;
    this.taille += octets.length;
    if (aEchoer) {
      this.blocs.push({ octets, n: octets.length, aEchoer });
      return;
    }
    const dernier = this.blocs.at(-1);
    const bloc = dernier?.ouvert ? dernier : this.tampon();
    this.agrandir(bloc, octets.length);
    bloc.octets.set(octets, bloc.n);
    bloc.n += octets.length;
    // A read stops where a piece sent without a line end stops (Ctrl-D).
    bloc.ouvert = octets[octets.length - 1] === 10;
  }
  tampon() {
    const bloc = { octets: new Uint8Array(256), n: 0, aEchoer: false, ouvert: true };
    this.blocs.push(bloc);
    return bloc;
  }
  // Room for k more bytes in a buffer of typed lines, twice what it holds
  // unread; the bytes read of the block being read are dropped then.
  agrandir(bloc, k) {
    if (bloc.n + k <= bloc.octets.length) return;
    const debut = bloc === this.blocs[this.premier] ? this.debut : 0;
    const plus = new Uint8Array(2 * (bloc.n - debut + k));
    plus.set(bloc.octets.subarray(debut, bloc.n));
    bloc.octets = plus;
    bloc.n -= debut;
    if (debut) this.debut = 0;
  }
  prendre(max) {
    const { octets, n, aEchoer } = this.blocs[this.premier];
    // Only the bytes that this read may take are searched: a line of any
    // length costs each of its bytes one look.
    const ligne = octets.subarray(this.debut, Math.min(n, this.debut + max)).indexOf(10);
    const fin = ligne === -1 ? Math.min(n, this.debut + max) : this.debut + ligne + 1;
    const morceau = octets.subarray(this.debut, fin);
    this.taille -= morceau.length;
    this.debut = fin;
    if (fin === n) this.suivant();
    return { morceau, aEchoer };
  }
  // A block read is let go at once; the list of them is cut in bulk, so
  // that many blocks cost each the same.
  suivant() {
    this.blocs[this.premier] = null;
    this.debut = 0;
    this.premier += 1;
    if (this.premier === this.blocs.length || (this.premier >= 1024 && 2 * this.premier >= this.blocs.length)) {
      this.blocs.splice(0, this.premier);
      this.premier = 0;
    }
  }
}

// Typed characters are echoed and held until Enter sends the line with its
// line end; Backspace takes back the last one; Ctrl-D sends the line as it
// stands, or ends the input on an empty line; Ctrl-C interrupts the program,
// which never gets another byte, and calls surInterruption, even after
// Ctrl-D, while the program reads what came before it. What is sent is kept,
// the last 64 MiB of it, for the address that replays it. terminal:
// anything with write(text).
export class ligne {
  constructor(terminal) {
    this.terminal = terminal;
    this.courante = new saisie();
    this.attente = new attente();
    this.envoyes = new journal({ bloc: ENVOYES_BLOC });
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
    this.envoyes.ajouter(octets);
    this.attente.ajouter(octets, aEchoer);
    this.reveiller();
  }
  envoyerLigne(finDeLigne) {
    this.envoyer(this.courante.prendre(finDeLigne), false);
  }
  reveiller() {
    if (this.reveil) {
      const r = this.reveil;
      this.reveil = null;
      r();
    }
  }
  // The characters that echo as themselves are echoed in runs, as slices
  // of donnees, so that a paste costs time in proportion to its size; a
  // long paste's echo goes in writes of about ECHO_MAX characters, so that
  // the pieces of it wait no longer than it takes to join them.
  taper(donnees) {
    const echo = { pieces: [], taille: 0 };
    const afficher = (t) => {
      echo.pieces.push(t);
      echo.taille += t.length;
      if (echo.taille >= ECHO_MAX) this.ecrireEcho(echo);
    };
    let debut = 0;  // of the run
    let i = 0;
    while (i < donnees.length && !this.fin) {
      const code = donnees.codePointAt(i);
      const n = code > 0xffff ? 2 : 1;
      if (seEchoe(code)) {
        this.courante.ajouter(code > 0xff ? donnees.slice(i, i + n) : '', code);
      } else {
        if (i > debut) afficher(donnees.slice(debut, i));
        afficher(this.controle(code));
        debut = i + n;
      }
      i += n;
    }
    if (i > debut) afficher(donnees.slice(debut, i));
    if (this.fin && donnees.includes('\x03', i)) afficher(this.controle(0x03));
    this.ecrireEcho(echo);
  }
  ecrireEcho(echo) {
    const t = echo.pieces.join('');
    echo.pieces = [];
    echo.taille = 0;
    if (t) this.terminal.write(t);
  }
  // Acts on a typed control character. Returns: its echo.
  controle(code) {
    if (code === 0x03) {
      this.interrompre();
      return '^C\r\n';
    }
    if (code === 13 || code === 10) {
      this.envoyerLigne(true);
      return '\r\n';
    }
    if (code === 0x7f || code === 0x08) {
      const retire = this.courante.retirer();
      if (retire === undefined) return '';
      return retire < 0x20 ? '\b\b  \b\b' : '\b \b';
    }
    if (code !== 0x04) {
      this.courante.ajouter('', code);
      return echo(code);
    }
    if (this.courante.vide) {
      this.fin = true;
      this.reveiller();
    } else {
      this.envoyerLigne(false);
    }
    return '';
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
  // Returns: every byte sent, or null once the first of them are no longer kept.
  tout() {
    return this.envoyes.gardes === this.envoyes.octets ? this.envoyes.copie() : null;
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
