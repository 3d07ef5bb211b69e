// Buttons turned on and off together. A button that has the focus when it
// is turned off hands the focus to its nearest neighbour still on, so that
// the keyboard never falls back to the start of the page.

// etats: [button, on] pairs, all set before the focus moves.
export function activer(etats) {
  const actif = document.activeElement;
  for (const [bouton, oui] of etats) bouton.disabled = !oui;
  if (actif instanceof HTMLButtonElement && actif.disabled) voisin(actif)?.focus();
}

// The next button on after it in its group, or else the one before it.
function voisin(bouton) {
  const groupe = [...bouton.parentElement.querySelectorAll('button')].filter((b) => !b.hidden);
  const k = groupe.indexOf(bouton);
  return [...groupe.slice(k + 1), ...groupe.slice(0, k).reverse()].find((b) => !b.disabled);
}
