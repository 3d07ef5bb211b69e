# The faults planted in the correct C program, one a student's program: for
# each name of fautes, the text faute_NAME_avant, which the program holds
# once, is replaced by faute_NAME_apres.
set(fautes ordre tete message compte vide boucle bavard glouton statut liberation)

# The union adds the typed set's values in the reverse of their order.
set(faute_ordre_avant [[    if (!app(c, n->val)) c = ins(c, n->val);
    n = n->suiv;]])
set(faute_ordre_apres [[    if (!app(c, n->val)) c = ins(c, n->val);
    n = n->prec;]])
# A removal leaves the head on the node before the one removed.
set(faute_tete_avant [[q = r->suiv == r ? NULL : r->suiv;]])
set(faute_tete_apres [[q = r->suiv == r ? NULL : r->prec;]])
# The one accented letter written without its accent.
set(faute_message_avant [[appartient \xE0 l'ensemble]])
set(faute_message_apres [[appartient a l'ensemble]])
# One less past ten.
set(faute_compte_avant [[return k & 0xFFFFU;]])
set(faute_compte_apres [[return (k > 10 ? k - 1 : k) & 0xFFFFU;]])
# The count of the empty set follows a null link.
set(faute_vide_avant [[  if (s == NULL) return 0;
  do {
    ++k;]])
set(faute_vide_apres [[  do {
    ++k;]])
# The count never stops going round the ring.
set(faute_boucle_avant [[    ++k;
    n = n->suiv;
  } while (n != s);]])
set(faute_boucle_apres [[    ++k;
    n = n->suiv;
  } while (n != NULL);]])
# The display never stops going round the ring.
set(faute_bavard_avant [[for (n = s->prec; n != s; n = n->prec)]])
set(faute_bavard_apres [[for (n = s->prec; n != NULL; n = n->prec)]])
# The copy never stops going round the ring, and inserts until memory runs out.
set(faute_glouton_avant [[    c = ins(c, n->val);
    n = n->suiv;
  } while (n != a);]])
set(faute_glouton_apres [[    c = ins(c, n->val);
    n = n->suiv;
  } while (n != NULL);]])
# The same output, but another exit status.
set(faute_statut_avant [[  detr(e);
  return 0;
}]])
set(faute_statut_apres [[  detr(e);
  return 1;
}]])
# A removal reads a link of the node that it has just freed, which the
# allocator leaves as it was: the same bytes, but a use after free (through
# a volatile copy, which the compiler's warning does not follow).
set(faute_liberation_avant [[  r->prec->suiv = r->suiv;
  free(r);]])
set(faute_liberation_apres [[  {
    maillon* p = r->prec;
    maillon* volatile libere = r;
    free(r);
    p->suiv = libere->suiv;
  }]])
