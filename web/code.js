// The code panel beside the steps: the source of the function that made the
// step shown, its line lit, and the chain of calls above it; choosing an
// outer call shows the line that made it. The sources are the tree's own,
// copied into the site's sources/ when it is built, and coloured by the
// highlighter that the site carries.
import hljs from './highlight/core.min.js';
import cpp from './highlight/cpp.min.js';
import { cadreTexte, decouper, etendue } from './extrait.js';

hljs.registerLanguage('cpp', cpp);

export class panneauCode {
  // lire(fichier): a promise of the text of a file of the tree, or of null.
  constructor(page, lire = (fichier) => fetch(`sources/${fichier}`).then((r) => (r.ok ? r.text() : null))) {
    this.boite = page.getElementById('code');
    this.chaine = page.getElementById('code-appels');
    this.source = page.getElementById('code-source');
    this.lire = lire;
    this.textes = new Map();
    this.pile = [];
    this.choisi = -1;
    this.demande = 0;
  }

  // Shows the innermost frame of pile (outermost first), or hides the panel
  // for a step that has none.
  montrer(pile) {
    const meme = pile?.length === this.pile.length && pile.every((c, i) => cadreTexte(c) === cadreTexte(this.pile[i]));
    if (meme) return;
    this.pile = pile ?? [];
    this.boite.hidden = this.pile.length === 0;
    if (this.boite.hidden) return;
    this.dresserChaine();
    this.choisir(this.pile.length - 1);
  }

  dresserChaine() {
    this.chaine.replaceChildren(...this.pile.map((c, i) => {
      const li = document.createElement('li');
      const b = document.createElement('button');
      b.type = 'button';
      b.dataset.cadre = String(i);
      b.textContent = cadreTexte(c);
      b.addEventListener('click', () => this.choisir(i));
      li.append(b);
      return li;
    }));
  }

  // Effects: shows frame i's function, with the line that the frame names lit.
  async choisir(i) {
    this.choisi = i;
    for (const b of this.chaine.querySelectorAll('button')) {
      b.setAttribute('aria-pressed', String(Number(b.dataset.cadre) === i));
    }
    const c = this.pile[i];
    const demande = ++this.demande;
    const texte = await this.texte(c.fichier);
    if (demande !== this.demande) return;  // another step was shown meanwhile
    this.dessinerSource(c, texte);
  }

  texte(fichier) {
    if (!this.textes.has(fichier)) this.textes.set(fichier, this.lire(fichier).catch(() => null));
    return this.textes.get(fichier);
  }

  dessinerSource(c, texte) {
    this.source.dataset.fichier = c.fichier;
    if (texte === null) {
      this.source.replaceChildren(`${c.fichier} n'est pas dans le site.`);
      return;
    }
    const lignes = texte.split('\n');
    const [debut, fin] = etendue(lignes, c.ligne);
    const extrait = lignes.slice(debut - 1, fin).join('\n');
    const html = decouper(hljs.highlight(extrait, { language: 'cpp', ignoreIllegals: true }).value);
    const ol = document.createElement('ol');
    ol.start = debut;
    html.forEach((h, j) => {
      const li = document.createElement('li');
      li.dataset.ligne = String(debut + j);
      li.innerHTML = h;  // the highlighter's spans over text it has escaped
      if (debut + j === c.ligne) {
        li.classList.add('courante');
        li.setAttribute('aria-current', 'true');
      }
      ol.append(li);
    });
    this.source.replaceChildren(ol);
    // The panel scrolls to the line, and the page stays where it is.
    const courante = ol.querySelector('.courante');
    if (courante) this.source.scrollTop = courante.offsetTop - this.source.clientHeight / 2;
  }
}
