// The code panel's text work, apart from the page so that Node tests it:
// which lines of a source to show, and the highlighter's HTML cut in lines.

// Returns: the first and last lines (1-based) of the definition that holds
// line ligne of a C++ source, given as its lines: from the last line at or
// above it that starts a declaration at the margin to the first closing
// brace at the margin below it; the line alone where it is in none.
export function etendue(lignes, ligne) {
  const marge = (t) => /^[A-Za-z_~]/.test(t) && !/^(namespace|using|#)/.test(t);
  let debut = ligne;
  while (debut > 1 && !marge(lignes[debut - 1])) --debut;
  if (!marge(lignes[debut - 1])) return [ligne, ligne];
  // A comment just above the definition says why: it is shown with it.
  while (debut > 1 && /^\s*\/\//.test(lignes[debut - 2])) --debut;
  let fin = Math.max(ligne, debut);
  while (fin < lignes.length && !/^}/.test(lignes[fin - 1])) ++fin;
  return [debut, fin];
}

// Returns: the highlighter's HTML cut at each line end, each line with the
// spans still open at its start opened again and those open at its end
// closed, so that every line stands alone.
export function decouper(html) {
  const ouvertes = [];
  return html.split('\n').map((ligne) => {
    const debut = ouvertes.join('');
    for (const balise of ligne.matchAll(/<span[^>]*>|<\/span>/g)) {
      if (balise[0] === '</span>') ouvertes.pop();
      else ouvertes.push(balise[0]);
    }
    return debut + ligne + '</span>'.repeat(ouvertes.length);
  });
}

// Returns: the frame's text in the chain: the function, then where.
export const cadreTexte = (c) => `${c.fonction} (${c.fichier}:${c.ligne})`;
