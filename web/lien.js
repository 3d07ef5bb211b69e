// The link to a step: the page's address with the input sent so far, the
// screen shown and its step, which opens the page there. A link longer than
// browsers open is not made.
import { PREFIXE, base64url, depuisBase64url } from './base64url.js';

// Chromium opens no address past 2 MiB; this leaves room for the rest.
export const LONGUEUR_MAX = 2_000_000;

// The length of n bytes in base64url without padding.
const longueurBase64url = (n) => Math.ceil((4 * n) / 3);

// Returns: the link, or null when it would be longer than LONGUEUR_MAX.
// ou: { ecran (from 1), pas, lectures (false when the reads are hidden) },
// each left out when absent; the link then opens at the last screen's end.
export function lien(base, octets, ou = {}) {
  const parties = [];
  if (Number.isInteger(ou.ecran)) parties.push(`ecran=${ou.ecran}`);
  if (Number.isInteger(ou.pas)) parties.push(`pas=${ou.pas}`);
  if (ou.lectures === false) parties.push('lectures=non');
  const suite = parties.map((p) => `&${p}`).join('');
  if (base.length + PREFIXE.length + longueurBase64url(octets.length) + suite.length > LONGUEUR_MAX) return null;
  return `${base}${PREFIXE}${base64url(octets)}${suite}`;
}

// Returns: what a link's fragment says, { octets, ecran, pas, lectures }
// (ecran and pas null when not given), or null when its input is not
// base64url. Parameters that are not whole numbers are ignored.
export function lireLien(fragment) {
  const [entree, ...parties] = fragment.slice(PREFIXE.length).split('&');
  const octets = depuisBase64url(entree);
  if (octets === null) return null;
  const ou = { octets, ecran: null, pas: null, lectures: true };
  for (const partie of parties) {
    const [nom, valeur] = partie.split('=');
    if ((nom === 'ecran' || nom === 'pas') && /^\d{1,9}$/.test(valeur)) ou[nom] = Number(valeur);
    if (nom === 'lectures') ou.lectures = valeur !== 'non';
  }
  return ou;
}

// Where an opened link asks the page to stand: once the screen it names has
// come, that screen and its step are shown, and shown again after each
// screen that the rest of the link's input makes.
export class rendezVous {
  // enCours(): whether the link's input is still being read.
  constructor(ecrans, enCours) {
    this.ecrans = ecrans;
    this.enCours = enCours;
    this.cible = null;
  }

  attendre(ecran, pas) {
    this.cible = Number.isInteger(ecran) ? { ecran, pas } : null;
  }

  // After each screen recorded.
  ecran() {
    const c = this.cible;
    const h = this.ecrans;
    if (!c) return;
    if (h.oublies + h.ecrans.length >= c.ecran && c.ecran > h.oublies) {
      h.montrer(c.ecran - 1 - h.oublies);
      if (Number.isInteger(c.pas)) h.pas.aller(c.pas);
    }
    if (!this.enCours()) this.cible = null;
  }
}
