// Bytes as the page keeps them, the program's output and its input: every
// byte counted, the last ones kept as bytes, up to a bound, in blocks filled
// one after the other, so that a session of any length holds a bounded memory.
import { texte } from './octets.js';

const GARDES = 64 * 1024 * 1024;
const BLOC = 1024 * 1024;

export class journal {
  constructor({ max = GARDES, bloc = BLOC } = {}) {
    Object.assign(this, { max, bloc });
    this.blocs = [];
    this.debut = 0;  // of what is kept, in the first block
    this.fin = bloc;  // of what is written, in the last block: full, so that the next byte starts one
    this.octets = 0;  // every byte ever written
    this.gardes = 0;
  }

  // Copies octets, which may be a view of memory that changes afterwards.
  ajouter(octets) {
    this.octets += octets.length;
    const derniers = octets.length > this.max ? octets.subarray(octets.length - this.max) : octets;
    for (let i = 0; i < derniers.length;) {
      if (this.fin === this.bloc) this.nouveauBloc();
      const n = Math.min(derniers.length - i, this.bloc - this.fin);
      this.blocs.at(-1).set(derniers.subarray(i, i + n), this.fin);
      this.fin += n;
      i += n;
    }
    this.gardes += derniers.length;
    this.oublier(this.gardes - this.max);
  }

  // Returns: what is kept, as ISO 8859-1 text.
  texte() {
    const dernier = this.blocs.length - 1;
    return this.blocs.map((b, k) => texte(b.subarray(k === 0 ? this.debut : 0, k === dernier ? this.fin : b.length)))
      .join('');
  }

  // Returns: what is kept, as one array of bytes.
  copie() {
    const octets = new Uint8Array(this.gardes);
    let i = 0;
    this.blocs.forEach((b, k) => {
      const morceau = b.subarray(k === 0 ? this.debut : 0, k === this.blocs.length - 1 ? this.fin : b.length);
      octets.set(morceau, i);
      i += morceau.length;
    });
    return octets;
  }

  nouveauBloc() {
    this.blocs.push(new Uint8Array(this.bloc));
    this.fin = 0;
  }

  // Drops the n oldest bytes kept.
  oublier(n) {
    while (n > 0) {
      const premier = (this.blocs.length === 1 ? this.fin : this.bloc) - this.debut;
      if (n < premier) {
        this.debut += n;
        this.gardes -= n;
        return;
      }
      this.blocs.shift();
      this.debut = 0;
      this.gardes -= premier;
      n -= premier;
      if (this.blocs.length === 0) this.fin = this.bloc;
    }
  }
}
