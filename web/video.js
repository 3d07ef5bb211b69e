// A command's steps saved as a WebM video: each step's picture, as the SVG
// export draws it, on a canvas with the step's sentence under it, recorded
// by the browser's own MediaRecorder at the speed chosen, 0.1 s a step at
// least. The page shows each step as it is recorded; a second press stops
// the recording and saves what it holds.
import { image, telecharger } from './export.js';

const DELAI_MIN = 100;  // ms a step
const ECHELLE = 1.5;  // the picture enlarged, readable on a course page
const POLICE = 18;  // px, the sentence's
const INTERLIGNE = 24;
const RANGS = 3;  // of the sentence, at most
const MARGE = 12;
const TYPES = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm'];

const attendre = (ms) => new Promise((r) => {
  setTimeout(r, Math.max(0, ms));
});

// The rows of a sentence that fit in largeur on ctx, cut at spaces.
function rangs(ctx, phrase, largeur) {
  const faits = [''];
  for (const mot of phrase.split(' ')) {
    const essai = faits.at(-1) ? `${faits.at(-1)} ${mot}` : mot;
    if (faits.at(-1) && ctx.measureText(essai).width > largeur) faits.push(mot);
    else faits[faits.length - 1] = essai;
  }
  return faits.length > RANGS ? [...faits.slice(0, RANGS - 1), `${faits.slice(RANGS - 1).join(' ')}`] : faits;
}

export class video {
  // ecrans: the page's historique.
  constructor(page, ecrans) {
    this.ecrans = ecrans;
    this.bouton = page.querySelector('[data-animation]');
    this.vitesse = page.getElementById('pas-vitesse');
    this.enCours = null;  // the recording, while it runs
    this.possible = typeof MediaRecorder !== 'undefined' && 'captureStream' in HTMLCanvasElement.prototype
      && TYPES.some((t) => MediaRecorder.isTypeSupported(t));
    if (!this.possible) this.bouton.title = "Ce navigateur n'enregistre pas de vidéo (MediaRecorder).";
    this.bouton.addEventListener('click', () => (this.enCours ? this.enCours.arreter() : this.enregistrer()));
    ecrans.pas.surAffichage.push(() => this.etat());
  }

  // The button on where the screen shown has steps to record.
  etat() {
    if (this.enCours) return;
    const pas = this.ecrans.pas;
    this.bouton.disabled = !(this.possible && pas.modele?.offert && pas.total > 0);
  }

  // The picture of step k, drawn by the page, and its sentence.
  async vue(k) {
    const pas = this.ecrans.pas;
    pas.aller(k);
    const { texte, largeur, hauteur, phrase } = this.ecrans.enregistrer((courant, operande, nom, dit) =>
      ({ ...image(courant, operande), phrase: dit }));
    const source = URL.createObjectURL(new Blob([texte], { type: 'image/svg+xml' }));
    const img = new Image();
    img.src = source;
    await img.decode();
    URL.revokeObjectURL(source);
    return { img, largeur, hauteur, phrase };
  }

  async enregistrer() {
    const pas = this.ecrans.pas;
    const [k0, total, numero, source] = [pas.k, pas.total, this.ecrans.oublies + this.ecrans.indice + 1, pas.source];
    const delai = Math.max(DELAI_MIN, Number(this.vitesse.value));
    pas.arreter();
    pas.verrouiller(true);
    let arrete = false;
    this.enCours = { arreter: () => { arrete = true; } };
    try {
      const [premiere, derniere] = [await this.vue(0), await this.vue(total)];
      const toile = document.createElement('canvas');
      const largeur = Math.ceil(Math.max(premiere.largeur, derniere.largeur) * ECHELLE);
      const hautDessin = Math.ceil(Math.max(premiere.hauteur, derniere.hauteur) * ECHELLE);
      toile.width = largeur + (largeur % 2);
      toile.height = hautDessin + 2 * MARGE + RANGS * INTERLIGNE + ((hautDessin + RANGS * INTERLIGNE) % 2);
      const ctx = toile.getContext('2d');
      const flux = toile.captureStream(0);
      const [piste] = flux.getVideoTracks();
      const enregistreur = new MediaRecorder(flux, { mimeType: TYPES.find((t) => MediaRecorder.isTypeSupported(t)) });
      const morceaux = [];
      enregistreur.ondataavailable = (ev) => morceaux.push(ev.data);
      const fini = new Promise((r) => {
        enregistreur.onstop = r;
      });
      const peindre = ({ img, largeur: l, hauteur: h, phrase }) => {
        ctx.fillStyle = '#fff';
        ctx.fillRect(0, 0, toile.width, toile.height);
        const e = Math.min(ECHELLE, toile.width / l, hautDessin / h);  // a step taller than both ends shrinks
        ctx.drawImage(img, 0, 0, l * e, h * e);
        ctx.fillStyle = '#1a1a1a';
        ctx.font = `bold ${POLICE}px sans-serif`;
        ctx.textBaseline = 'top';
        rangs(ctx, phrase, toile.width - 2 * MARGE).forEach((r, i) => {
          ctx.fillText(r, MARGE, hautDessin + MARGE + i * INTERLIGNE);
        });
        piste.requestFrame();
      };
      enregistreur.start();
      const debut = performance.now();
      let derniereVue = premiere;
      for (let k = 0; k <= total && !arrete && pas.source === source; ++k) {
        this.bouton.textContent = `Arrêter la vidéo (pas ${k} sur ${total})`;
        derniereVue = k === 0 ? premiere : k === total ? derniere : await this.vue(k);
        if (k === total) pas.aller(total);
        await attendre(debut + k * delai - performance.now());
        peindre(derniereVue);
      }
      await attendre(delai);
      peindre(derniereVue);  // so that the last step lasts as long as the others
      enregistreur.stop();
      await fini;
      telecharger(new Blob(morceaux, { type: 'video/webm' }), `pas-ecran-${numero}.webm`);
    } finally {
      this.enCours = null;
      this.bouton.textContent = 'Vidéo des pas (WebM)';
      pas.verrouiller(false);
      if (pas.source === source) pas.aller(k0);
      this.etat();
    }
  }
}
