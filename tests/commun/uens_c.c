/* The same program in plain C, for the start-up benchmark and as a correct
   student's program for the checker: the same rings built by the same plain
   algorithms, read with scanf and written with printf. It writes what uens
   writes on any input, but for integers beyond 32 bits, whose reading by
   scanf C leaves undefined, and an input that ends just after a sign. */
#include <stdio.h>
#include <stdlib.h>

typedef struct maillon maillon;
struct maillon {
  maillon* prec;
  unsigned short val;
  maillon* suiv;
};

static maillon* ins(maillon* s, unsigned short v) {
  maillon* n = malloc(sizeof *n);
  if (n == NULL) exit(1);
  n->val = v;
  if (s == NULL) {
    n->prec = n->suiv = n;
  } else {
    n->suiv = s;
    n->prec = s->prec;
    s->prec->suiv = n;
    s->prec = n;
  }
  return n;
}

static maillon* chercher(maillon* s, unsigned short v) {
  maillon* n = s;
  if (s == NULL) return NULL;
  do {
    if (n->val == v) return n;
    n = n->suiv;
  } while (n != s);
  return NULL;
}

static int app(maillon* s, unsigned short v) { return chercher(s, v) != NULL; }

static maillon* supp(maillon* s, unsigned short v) {
  maillon* r = chercher(s, v);
  maillon* q;
  if (r == NULL) return s;
  q = r->suiv == r ? NULL : r->suiv;
  r->suiv->prec = r->prec;
  r->prec->suiv = r->suiv;
  free(r);
  return q;
}

static unsigned card(maillon* s) {
  unsigned k = 0;
  maillon* n = s;
  if (s == NULL) return 0;
  do {
    ++k;
    n = n->suiv;
  } while (n != s);
  return k & 0xFFFFU;
}

static void detr(maillon* s) {
  while (s != NULL) s = supp(s, s->val);
}

static maillon* ref(void) {
  maillon* s = NULL;
  unsigned short v;
  for (v = 1; v <= 50; ++v) s = ins(s, v);
  return s;
}

static void aff(maillon* s) {
  maillon* n;
  printf("[ ");
  if (s != NULL) {
    for (n = s->prec; n != s; n = n->prec) printf("%d ", n->val);
    printf("%d ", s->val);
  }
  printf("]\n");
}

/* Text that is not an integer is skipped one character at a time. */
static maillon* lirens(void) {
  maillon* s = NULL;
  int x;
  int lus;
  for (;;) {
    lus = scanf("%d", &x);
    if (lus == EOF) return s;
    getchar();
    if (lus == 0) continue;
    if (x <= 0) return s;
    if (x <= 50 && !app(s, (unsigned short)x)) s = ins(s, (unsigned short)x);
  }
}

static maillon* copie(maillon* a) {
  maillon* c = NULL;
  maillon* n = a;
  if (a == NULL) return NULL;
  do {
    c = ins(c, n->val);
    n = n->suiv;
  } while (n != a);
  return c;
}

static maillon* unio(maillon* a, maillon* b) {
  maillon* c = copie(a);
  maillon* n = b;
  if (b == NULL) return c;
  do {
    if (!app(c, n->val)) c = ins(c, n->val);
    n = n->suiv;
  } while (n != b);
  return c;
}

static maillon* inter(maillon* a, maillon* b) {
  maillon* c = NULL;
  maillon* n = a;
  if (a == NULL) return NULL;
  do {
    if (app(b, n->val)) c = ins(c, n->val);
    n = n->suiv;
  } while (n != a);
  return c;
}

static maillon* diff(maillon* a, maillon* b) {
  maillon* c = copie(a);
  maillon* n = b;
  if (b == NULL) return c;
  do {
    c = supp(c, n->val);
    n = n->suiv;
  } while (n != b);
  return c;
}

static maillon* comp(maillon* a) {
  maillon* r = ref();
  maillon* c = diff(r, a);
  detr(r);
  return c;
}

static int inclu(maillon* a, maillon* b) {
  maillon* n = b;
  if (b == NULL) return 1;
  do {
    if (!app(a, n->val)) return 0;
    n = n->suiv;
  } while (n != b);
  return 1;
}

static const char* verite(int v) { return v ? "vrai" : "faux"; }

static void aff_menu(maillon* e) {
  printf("\n\n TESTS DES ENSEMBLES");
  printf("\nEnsemble courant :\n");
  aff(e);
  printf(
      "\na. Lecture d'un ensemble au clavier\nb. Insertion d'un entier\nc. Suppression d'un entier"
      "\nd. Appartenance d'un entier\ne. Union avec un autre ensemble\nf. Intersection avec un autre ensemble"
      "\ng. Difference avec un autre ensemble\nh. Ensemble vide\ni. Ensemble de reference"
      "\nj. Complementaire de l'ensemble courant\nk. Informations sur l'ensemble courant"
      "\nl. Inclusion d'un autre ensemble\nm. Egalite avec un autre ensemble\nq. Quitter\n\nChoix :");
}

/* Replaces e by the result of op on e and a set read after the prompt. */
static maillon* combiner(maillon* e, const char* invite, const char* titre, maillon* (*op)(maillon*, maillon*)) {
  maillon* autre;
  maillon* r;
  printf("%s", invite);
  autre = lirens();
  printf("%s", titre);
  aff(autre);
  r = op(e, autre);
  detr(autre);
  detr(e);
  return r;
}

/* Reads the integer of b, c or d, then discards one character. Where there
   is no integer, the last one read serves again. Returns whether the command
   has an integer to work on: none at the end of the input, nor before the
   first one read. */
static int lire_entier(int* entier, int* deja_lu) {
  const int lus = scanf("%d", entier);
  if (lus == EOF) return 0;
  getchar();
  if (lus == 1) *deja_lu = 1;
  return *deja_lu;
}

int main(void) {
  maillon* e = NULL;
  maillon* autre;
  maillon* r;
  int choix;
  int entier = 0;
  int deja_lu = 0;
  aff_menu(e);
  for (;;) {
    choix = getchar();
    if (choix == EOF || choix == 'q') break;
    getchar();
    switch (choix) {
      case 'a':
        printf("\nEntrez les entiers de l'ensemble (-1 pour arreter): ");
        r = lirens();
        detr(e);
        e = r;
        break;
      case 'b':
        printf("\nEntier a inserer : ");
        if (lire_entier(&entier, &deja_lu)) e = ins(e, (unsigned short)entier);
        break;
      case 'c':
        printf("\nEntier a supprimer : ");
        if (lire_entier(&entier, &deja_lu)) e = supp(e, (unsigned short)entier);
        break;
      case 'd':
        printf("\nEntier a tester : ");
        if (lire_entier(&entier, &deja_lu)) {
          printf("\nL'entier %d appartient \xE0 l'ensemble : %s\n", (unsigned short)entier,
                 verite(app(e, (unsigned short)entier)));
        }
        break;
      case 'e':
        e = combiner(e, "\nSecond ensemble pour l'union : ", "Union de l'ensemble courant avec :\n", unio);
        break;
      case 'f':
        e = combiner(e, "\nSecond ensemble pour l'intersection : ", "Intersection de l'ensemble courant avec :\n",
                     inter);
        break;
      case 'g':
        e = combiner(e, "\nEnsemble a soustraire : ", "Difference de l'ensemble courant avec :\n", diff);
        break;
      case 'h':
        detr(e);
        e = NULL;
        break;
      case 'i':
        detr(e);
        e = ref();
        break;
      case 'j':
        r = comp(e);
        detr(e);
        e = r;
        break;
      case 'k':
        printf("\nInformations sur l'ensemble courant :");
        printf("\nEnsemble vide : %s", verite(e == NULL));
        printf("\nCardinalite : %u\n", card(e));
        break;
      case 'l':
        printf("\nEnsemble a tester : ");
        autre = lirens();
        printf("L'ensemble saisi est inclus dans l'ensemble courant : %s", verite(inclu(e, autre)));
        detr(autre);
        break;
      case 'm':
        printf("\nEnsemble a tester : ");
        autre = lirens();
        printf("L'ensemble saisi est egale a l'ensemble courant : %s", verite(inclu(e, autre) && inclu(autre, e)));
        detr(autre);
        break;
      default:
        break;
    }
    aff_menu(e);
  }
  detr(e);
  return 0;
}
