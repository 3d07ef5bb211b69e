// Bytes as text, one character per byte: the terminal shows ISO 8859-1.
// Bytes are turned into text one at a time, never spread into a call, so
// that a block of any size goes through.
export const CARACTERES = Array.from({ length: 256 }, (_, i) => String.fromCharCode(i));

export function texte(octets) {
  let t = '';
  for (const o of octets) t += CARACTERES[o];
  return t;
}
