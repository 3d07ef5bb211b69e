// Bytes as text, one character per byte: the terminal shows ISO 8859-1.
// A call takes at most MORCEAU bytes as its arguments, so that a block of
// any size goes through, and the text is built flat, one byte a character.
const MORCEAU = 8192;

export function texte(octets) {
  if (octets.length <= MORCEAU) return String.fromCharCode.apply(null, octets);
  const morceaux = [];
  for (let i = 0; i < octets.length; i += MORCEAU) {
    morceaux.push(String.fromCharCode.apply(null, octets.subarray(i, i + MORCEAU)));
  }
  return morceaux.join('');
}
