/* The same program in plain C, for the start-up benchmark: the same rings
   built by the same plain algorithms, read with scanf and written with
   printf. It handles the well-formed sessions that uens_generer writes. */
#include <stdio.h>
#include <stdlib.h>

typedef struct maillon maillon;
/* One node of a circular, doubly linked ring. A set is a pointer to its head node, and NULL is the
   empty set. From the head, suiv leads towards older insertions, and the head's prec closes the
   ring. */
struct maillon {
  maillon* prec;
  unsigned short val;
  maillon* suiv;
};

/* Puts v in front of s and returns the new head, which the caller must keep in place of s. It
   doesn't look for duplicates; callers that want none test with app first. */
static maillon* ins(maillon* s, unsigned short v) {
  maillon* n = malloc(sizeof *n);
  if (n == NULL) exit(1);
  n->val = v;
  if (s == NULL) {
    n->prec = n->suiv = n;
  } else {
    n->suiv = s;
    n->prec = s->prec;
    /* Must come before s->prec changes: it still reaches the old last node. The other way round,
       n->suiv would point to n itself. */
    s->prec->suiv = n;
    s->prec = n;
  }
  return n;
}

/* Compares the head before testing for the end, since the walk starts and stops at the same node.
   With duplicates, it finds the one nearest the head. */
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

/* The successor of the removed node becomes the head, wherever the old head was. From 3, 2, 1,
   removing 2 leaves 1, 3, so the display goes from 1 2 3 to 3 1. An absent value leaves s as it
   is. */
static maillon* supp(maillon* s, unsigned short v) {
  maillon* r = chercher(s, v);
  maillon* q;
  if (r == NULL) return s;
  /* Read before r is freed; a node that is its own successor was the last one, and leaves the
     empty set. */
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
  /* Keeps 16 bits of the count, so a ring of 65,536 nodes gives 0. */
  return k & 0xFFFFU;
}

/* Each removal finds its value at the head at once, so freeing the ring takes linear time. */
static void detr(maillon* s) {
  while (s != NULL) s = supp(s, s->val);
}

static maillon* ref(void) {
  maillon* s = NULL;
  unsigned short v;
  for (v = 1; v <= 50; ++v) s = ins(s, v);
  return s;
}

/* Goes backwards from the oldest node and ends with the head, so that values inserted as 1, 2, 3
   print in that order. */
static void aff(maillon* s) {
  maillon* n;
  printf("[ ");
  if (s != NULL) {
    for (n = s->prec; n != s; n = n->prec) printf("%d ", n->val);
    printf("%d ", s->val);
  }
  printf("]\n");
}

/* Stops at a value of 0 or less, or at input that isn't a number. Values above 50 and repeated
   ones are skipped without ending the set. */
static maillon* lirens(void) {
  maillon* s = NULL;
  int x;
  for (;;) {
    if (scanf("%d", &x) != 1) return s;
    /* Takes the character after the number; otherwise the newline after the final value would be
       read as the next menu command. */
    getchar();
    if (x <= 0) return s;
    if (x <= 50 && !app(s, (unsigned short)x)) s = ins(s, (unsigned short)x);
  }
}

/* Inserting at the head while walking forwards reverses the order: 3, 2, 1 is copied as 1, 2, 3.
   Duplicates are kept. */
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

/* Tests against the growing result, so a value repeated in b enters once, while the duplicates of
   a stay. */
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

/* Each node of b removes at most one node: a value held twice by a and once by b remains once. */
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

/* Whether a holds every value of b, an empty b included; duplicates don't matter. */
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
  /* op builds its result from new nodes, which is why both operands can be freed afterwards. */
  r = op(e, autre);
  detr(autre);
  detr(e);
  return r;
}

int main(void) {
  maillon* e = NULL;
  maillon* autre;
  maillon* r;
  int choix;
  int entier = 0;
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
        /* The cast keeps the value modulo 65,536: 65537 inserts 1, and -1 inserts 65535. */
        if (scanf("%d", &entier) == 1) e = ins(e, (unsigned short)entier);
        getchar();
        break;
      case 'c':
        printf("\nEntier a supprimer : ");
        if (scanf("%d", &entier) == 1) e = supp(e, (unsigned short)entier);
        getchar();
        break;
      case 'd':
        printf("\nEntier a tester : ");
        if (scanf("%d", &entier) == 1) {
          printf("\nL'entier %d appartient \xE0 l'ensemble : %s\n", (unsigned short)entier,
                 verite(app(e, (unsigned short)entier)));
        }
        getchar();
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
        /* Inclusion both ways, so neither order nor duplicates affect equality. */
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
