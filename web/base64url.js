// The input that the page's address carries: #entree= and the bytes in
// base64url (RFC 4648, section 5), without padding.
import { texte } from './octets.js';

export const PREFIXE = '#entree=';

export function base64url(octets) {
  return btoa(texte(octets)).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// null for anything that is not base64url without padding.
export function depuisBase64url(t) {
  if (!/^[A-Za-z0-9_-]*$/.test(t) || t.length % 4 === 1) return null;
  const binaire = atob(t.replaceAll('-', '+').replaceAll('_', '/'));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; ++i) octets[i] = binaire.charCodeAt(i);
  return octets;
}
