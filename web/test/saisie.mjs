// The ways a user gives the page its input besides typing: pasting into the
// terminal, dropping a file on the page, choosing one with the page's
// button, and opening an address that carries the input.

// Resolves once the program waits at its first choice.
export async function pret(page) {
  await page.waitForFunction(() => window.uens?.sortie().endsWith('Choix :'));
}

export const sortie = (page) => page.evaluate(() => window.uens.sortie());

// Resolves once the program has ended; to its status.
export async function fin(page) {
  await page.waitForFunction(() => window.uens.termine);
  return page.evaluate(() => window.uens.statut);
}

// Resolves once the terminal has parsed all the output so far and a frame
// has shown it: the program may end well before a long output is on screen.
export async function ecoulee(page) {
  await page.evaluate(() => window.uens.ecoule());
  await image(page);
}

// Resolves once the drawing has caught up with the screens so far: the page
// draws at most once a frame.
export const image = (page) => page.evaluate(() => new Promise((r) => {
  requestAnimationFrame(() => r());
}));

// A paste into the terminal, as the browser hands it over from the clipboard.
export async function coller(page, texte) {
  await page.evaluate((t) => {
    const donnees = new DataTransfer();
    donnees.setData('text/plain', t);
    document.querySelector('#console textarea').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: donnees, bubbles: true, cancelable: true }));
  }, texte);
}

// A file dropped on the page.
export async function deposer(page, octets, nom = 'script.txt') {
  await page.evaluate(({ contenu, n }) => {
    const donnees = new DataTransfer();
    donnees.items.add(new File([new Uint8Array(contenu)], n));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: donnees, bubbles: true, cancelable: true }));
  }, { contenu: [...octets], n: nom });
}

// A file dropped on the page, made in the page from texts each repeated a
// number of times, so that a file of any size costs the browser nothing to
// receive: morceaux is a list of [text, times].
export async function deposerFabrique(page, morceaux, nom = 'script.txt') {
  await page.evaluate(({ m, n }) => {
    const donnees = new DataTransfer();
    donnees.items.add(new File(m.map(([texte, fois]) => texte.repeat(fois)), n));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: donnees, bubbles: true, cancelable: true }));
  }, { m: morceaux, n: nom });
}

// A file chosen in the dialog that the page's button opens.
export async function choisir(page, octets, nom = 'script.txt') {
  const [dialogue] = await Promise.all([page.waitForEvent('filechooser'), page.click('#charger')]);
  await dialogue.setFiles({ name: nom, mimeType: 'text/plain', buffer: Buffer.from(octets) });
}

// The page's address that replays octets.
export const adresseDe = (base, octets) => `${base}#entree=${Buffer.from(octets).toString('base64url')}`;
