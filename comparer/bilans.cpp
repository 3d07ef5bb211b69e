/*
 * Turns the finished bilans of a class into text: one line for a single student, or a table, CSV,
 * JUnit XML or an HTML page for the whole vector. Each function builds its string from its
 * arguments alone, with no shared state and no file written, so they can be called in any order.
 * Rows keep the order of the vector. Names, reports and program outputs go through champ_csv or
 * echappe_xml before they enter CSV or markup, while the words of mot() go in as they are.
 */
#include "bilans.h"

#include <algorithm>

#include "rapport.h"

namespace {

// An absent number gives an empty cell, which keeps it distinct from a real 0.
std::string nombre_ou_rien(const std::optional<std::size_t>& n) { return n ? std::to_string(*n) : ""; }

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string champ_csv(std::string_view t) {
  // Quotes inside a quoted field are doubled, so a,"b becomes "a,""b". A field with none of these
  // four characters is returned unchanged.
  if (t.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(t);
  std::string r = "\"";
  for (const char c : t) r += c == '"' ? std::string("\"\"") : std::string(1, c);
  return r + "\"";
}

// The sizes are unsigned, so the test comes before the subtraction: a text wider than largeur
// would otherwise wrap to a huge count. Such a text is returned uncut.
std::string a_droite(const std::string& t, std::size_t largeur) {
  return std::string(largeur > t.size() ? largeur - t.size() : 0, ' ') + t;
}

std::string a_gauche(const std::string& t, std::size_t largeur) {
  return t + std::string(largeur > t.size() ? largeur - t.size() : 0, ' ');
}

// One output of a run, escaped, the byte at octet and what follows on its
// line marked.
std::string sortie_marquee(std::string_view texte, std::size_t octet) {
  // octet counts from 0 and may equal the size, when this output is the start of the other one.
  // The clamp keeps every substr below within range. For "ab\ncd\nef" and octet 3, fin becomes 6:
  // "ab\n" stays plain, "cd\n" is marked and "ef" follows.
  const std::size_t o = std::min(octet, texte.size());
  std::size_t fin = texte.find('\n', o);
  fin = fin == std::string_view::npos ? texte.size() : fin + 1;
  std::string marque = echappe_xml(visible(texte.substr(o, fin - o)));
  // Nothing is left to mark when the output ends at octet, so a text stands in to show where it
  // stopped.
  if (marque.empty()) marque = "(fin de la sortie)";
  std::string r = echappe_xml(texte.substr(0, o));
  r += "<mark>" + marque + "</mark>";
  r += echappe_xml(texte.substr(fin));
  return r;
}

// The class names here must match those that en_html writes: identique and echec on the rows, cote
// around the two outputs.
constexpr std::string_view style =
    "body{font-family:sans-serif;margin:1em}table{border-collapse:collapse}"
    "td,th{border:1px solid #999;padding:2px 6px;text-align:left}"
    ".identique{background:#dfd}.echec{background:#fdd}"
    "pre{background:#f4f4f4;padding:4px;overflow:auto;max-height:40em}"
    ".cote{display:flex;gap:1em}.cote>div{flex:1;min-width:0}mark{background:#fc6}";

}  // namespace

// Works byte by byte, so a character of several bytes in UTF-8 is passed to visible() one byte at
// a time. Line ends and tabs stay as they are, which keeps the layout inside a pre element; a
// carriage return does not.
std::string echappe_xml(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (const char c : texte) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&apos;";
        break;
      default:
        // The unsigned copy matters where char is signed: a byte past 0x7F would be negative
        // there.
        if (c == '\n' || c == '\t' || (u >= 0x20 && u < 0x7F)) {
          r += c;
        } else {
          r += visible(std::string_view(&c, 1));
        }
    }
  }
  return r;
}

std::string ligne_de(const bilan& b) {
  std::string r = b.nom + " : " + std::string(mot(b.v));
  // Nothing ran when the build failed, so the line stops before any count.
  if (b.v == verdict::compilation) return r + " (ne se construit pas)\n";
  r += ", " + std::to_string(b.sessions) + (b.sessions > 1 ? " sessions" : " session");
  if (b.lignes) r += ", entree la plus courte de " + std::to_string(*b.lignes) + (*b.lignes > 1 ? " lignes" : " ligne");
  if (b.octet) r += ", premier octet different : " + std::to_string(*b.octet);
  return r + "\n";
}

// Fills every cell as text first, since a column's width is known only once all its rows are.
// Widths count bytes and start from the titles, so an empty class still gives a header and "0 sur
// 0 identiques."
std::string tableau(const std::vector<bilan>& b) {
  const std::vector<std::string> titres{"etudiant", "verdict", "sessions", "lignes", "octet"};
  std::vector<std::vector<std::string>> lignes;
  lignes.reserve(b.size());
  for (const bilan& x : b) {
    lignes.push_back({x.nom, std::string(mot(x.v)), x.v == verdict::compilation ? "" : std::to_string(x.sessions),
                      nombre_ou_rien(x.lignes), nombre_ou_rien(x.octet)});
  }
  std::vector<std::size_t> largeurs;
  for (std::size_t k = 0; k < titres.size(); ++k) {
    std::size_t w = titres[k].size();
    for (const auto& l : lignes) w = std::max(w, l[k].size());
    largeurs.push_back(w);
  }
  const auto ecrire = [&](const std::vector<std::string>& l) {
    std::string r;
    for (std::size_t k = 0; k < l.size(); ++k) {
      if (k > 0) r += "  ";
      // The first two columns hold words and align left, the other three hold numbers and align
      // right. Under the 8 bytes of "etudiant", the name "ana" gets 5 spaces, then the 2 that part
      // the columns.
      r += k < 2 ? a_gauche(l[k], largeurs[k]) : a_droite(l[k], largeurs[k]);
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r + "\n";
  };
  std::string r = ecrire(titres);
  for (const auto& l : lignes) r += ecrire(l);
  const auto identiques = std::count_if(b.begin(), b.end(), [](const bilan& x) { return x.v == verdict::identique; });
  return r + std::to_string(identiques) + " sur " + std::to_string(b.size()) + " identiques.\n";
}

// Rows end in CR LF, the usual line end of CSV. The verdict needs no champ_csv because no word of
// mot() holds a comma, a quote or a line end.
std::string en_csv(const std::vector<bilan>& b) {
  std::string r = "etudiant,verdict,sessions,lignes,octet\r\n";
  for (const bilan& x : b) {
    r += champ_csv(x.nom) + "," + std::string(mot(x.v)) + "," +
         (x.v == verdict::compilation ? "" : std::to_string(x.sessions)) + "," + nombre_ou_rien(x.lignes) + "," +
         nombre_ou_rien(x.octet) + "\r\n";
  }
  return r;
}

std::string en_junit(const std::vector<bilan>& b, std::string_view titre) {
  // The same test decides below which testcase gets a failure element, so this count and the
  // elements agree. A failed build counts as a failure too, which is why errors stays 0.
  const auto echecs = std::count_if(b.begin(), b.end(), [](const bilan& x) { return x.v != verdict::identique; });
  std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"" + echappe_xml(titre) +
                  "\" tests=\"" + std::to_string(b.size()) + "\" failures=\"" + std::to_string(echecs) +
                  "\" errors=\"0\">\n";
  for (const bilan& x : b) {
    r += "  <testcase classname=\"" + echappe_xml(titre) + "\" name=\"" + echappe_xml(x.nom) + "\"";
    if (x.v == verdict::identique) {
      r += "/>\n";
      continue;
    }
    r += ">\n    <failure type=\"" + std::string(mot(x.v)) + "\" message=\"" + std::string(mot(x.v)) + "\">" +
         echappe_xml(x.rapport) + "</failure>\n  </testcase>\n";
  }
  return r + "</testsuite>\n";
}

// Goes over the students twice: first for the table, then for the details of those that fail. Both
// passes use the index k for the anchor, so the link #e3 leads to the heading e3 whatever
// characters the name holds.
std::string en_html(const std::vector<bilan>& b, std::string_view titre) {
  std::string r = "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  echappe_xml(titre) + "</title>\n<style>" + std::string(style) + "</style>\n</head>\n<body>\n<h1>" +
                  echappe_xml(titre) +
                  "</h1>\n<table>\n<tr><th>etudiant</th><th>verdict</th><th>sessions</th>"
                  "<th>lignes</th><th>octet</th></tr>\n";
  for (std::size_t k = 0; k < b.size(); ++k) {
    const bilan& x = b[k];
    const bool echec = x.v != verdict::identique;
    const std::string nom =
        echec ? "<a href=\"#e" + std::to_string(k) + "\">" + echappe_xml(x.nom) + "</a>" : echappe_xml(x.nom);
    r += "<tr class=\"" + std::string(echec ? "echec" : "identique") + "\"><td>" + nom + "</td><td>" +
         std::string(mot(x.v)) + "</td><td>" + (x.v == verdict::compilation ? "" : std::to_string(x.sessions)) +
         "</td><td>" + nombre_ou_rien(x.lignes) + "</td><td>" + nombre_ou_rien(x.octet) + "</td></tr>\n";
  }
  r += "</table>\n";
  for (std::size_t k = 0; k < b.size(); ++k) {
    const bilan& x = b[k];
    if (x.v == verdict::identique) continue;
    r += "<h2 id=\"e" + std::to_string(k) + "\">" + echappe_xml(x.nom) + " : " + std::string(mot(x.v)) + "</h2>\n";
    // Without a run to show, as when the build failed, the report is all there is to write.
    if (!x.e) {
      r += "<pre>" + echappe_xml(x.rapport) + "</pre>\n";
      continue;
    }
    // This offset counts from 0, as sortie_marquee expects, unlike the octet of the bilan, which
    // counts from 1 and fills the table. With no ecart in the run, the mark falls on the first
    // line.
    const std::size_t octet = x.e->e ? x.e->e->octet : 0;
    r += "<p>Entree la plus courte :</p>\n<pre>" + echappe_xml(lignes_saisies(x.e->entree)) + "</pre>\n";
    r += "<div class=\"cote\"><div><p>La reference ecrit :</p><pre>" + sortie_marquee(x.e->attendu.sortie, octet) +
         "</pre></div><div><p>Le programme ecrit :</p><pre>" + sortie_marquee(x.e->obtenu.sortie, octet) +
         "</pre></div></div>\n";
    r += "<details><summary>Rapport</summary><pre>" + echappe_xml(x.rapport) + "</pre></details>\n";
  }
  return r + "</body>\n</html>\n";
}
