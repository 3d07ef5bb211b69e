/* A C program outside the project, built against the installed library: the
   library's output interleaves with stdio's, and its reading continues where
   scanf stopped. With the argument "epuiser", it runs out of memory. */
#include <stdio.h>
#include <string.h>

#include "ens_dch.h"

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "epuiser") == 0) {
    /* Grows a set until memory runs out, which ends the program. */
    ens s = ensnouv();
    for (;;) s = ins(s, 1);
  }
  ens s = ins(ins(ensnouv(), 3), 1);
  printf("A");
  aff(s);
  printf("B\n");
  int x = 0;
  if (scanf("%d", &x) != 1) return 2;
  ens lu = lirens();
  ens c = comp(lu);
  printf("%d card %u ", x, (unsigned)card(c));
  aff(lu);
  int mauvais = !valide(c) || app(c, 4) || !app(c, 3) || !inclu(c, s) || eg(c, s);
  detr(c);
  detr(lu);
  detr(s);
  return mauvais;
}
