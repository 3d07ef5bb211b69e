// What the checker writes of a class, in each of its forms.
#include "bilans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One student for each shape a row can take: nothing to report, a difference with the input that
// shows it, and a program that was never run. The fields left out keep their defaults. Bob's name
// holds a comma and a tag, and his report a quote, an ampersand and a control byte, to exercise
// each form's escaping.
std::vector<bilan> classe() {
  essai e;
  e.entree = "k\n";
  e.attendu.sortie = "Cardinalite : 50\n";
  e.obtenu.sortie = "Cardinalite : 49\n";
  // Counted from 0: in "Cardinalite : 50" the 5 is byte 14 and the 0 is byte 15, the first to
  // differ from 49. The bilan below holds 16, the same place counted from 1.
  e.e = ecart{.g = genre::sortie, .code = 0, .octet = 15};
  return {
      {.nom = "alice", .v = verdict::identique, .sessions = 1000},
      {.nom = "bob, dit <b>",
       .v = verdict::different,
       .sessions = 3,
       .lignes = 1,
       .octet = 16,
       .rapport = "Difference & \"autre\" <\x01>\n",
       .e = e},
      {.nom = "chloe", .v = verdict::compilation, .sessions = 0, .rapport = "error: expected ';'\n"},
  };
}

TEST(Bilans, EchappeXml) {
  EXPECT_EQ(echappe_xml("a<b>&\"c'\n\t"), "a&lt;b&gt;&amp;&quot;c&apos;\n\t");
  // XML 1.0 has no way to write byte 1, even as a character reference, and a lone E0 is not UTF-8,
  // so such bytes are spelled out as text. The carriage return is too, while line feed and tab
  // pass unchanged.
  EXPECT_EQ(echappe_xml(std::string("\x01\xE0\r", 3)), "\\x01\\xE0\\r");
}

// The comma in Bob's name puts that field in quotes. Chloe's sessions are left empty rather than
// written as 0.
TEST(Bilans, Csv) {
  EXPECT_EQ(en_csv(classe()),
            "etudiant,verdict,sessions,lignes,octet\r\n"
            "alice,identique,1000,,\r\n"
            "\"bob, dit <b>\",different,3,1,16\r\n"
            "chloe,compilation,,,\r\n");
}

TEST(Bilans, JUnitUnEchecParVerdictAutreQuIdentique) {
  const std::string x = en_junit(classe(), "tp");
  // The text compared stops after the failures attribute, so others may follow it.
  EXPECT_TRUE(
      x.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"tp\" tests=\"3\" "
                    "failures=\"2\""))
      << x;
  EXPECT_NE(x.find("<testcase classname=\"tp\" name=\"alice\"/>"), std::string::npos) << x;
  EXPECT_NE(x.find("name=\"bob, dit &lt;b&gt;\">\n    <failure type=\"different\" message=\"different\">"
                   "Difference &amp; &quot;autre&quot; &lt;\\x01&gt;\n</failure>"),
            std::string::npos)
      << x;
  EXPECT_NE(x.find("<failure type=\"compilation\""), std::string::npos) << x;
  EXPECT_TRUE(x.ends_with("</testsuite>\n"));
}

TEST(Bilans, HtmlEchappeEtMarqueLaDifference) {
  const std::string h = en_html(classe(), "tp <1>");
  EXPECT_TRUE(h.starts_with("<!DOCTYPE html>\n")) << h;
  EXPECT_NE(h.find("<title>tp &lt;1&gt;</title>"), std::string::npos);
  // The page's own markup has to do without this tag for the check to hold: any found would be
  // taken for Bob's name written raw.
  EXPECT_EQ(h.find("<b>"), std::string::npos);
  // The mark opens at byte 15 and runs to the end of the line, whose line feed is made visible as
  // \n.
  EXPECT_NE(h.find("<pre>Cardinalite : 5<mark>0\\n</mark></pre>"), std::string::npos) << h;
  EXPECT_NE(h.find("<pre>Cardinalite : 4<mark>9\\n</mark></pre>"), std::string::npos) << h;
  EXPECT_NE(h.find("error: expected &apos;;&apos;"), std::string::npos);
  // Nothing loaded from elsewhere.
  EXPECT_EQ(h.find("src="), std::string::npos);
  EXPECT_EQ(h.find("<link"), std::string::npos);
}

TEST(Bilans, LigneEtTableau) {
  const std::vector<bilan> b = classe();
  EXPECT_EQ(ligne_de(b[0]), "alice : identique, 1000 sessions\n");
  EXPECT_EQ(ligne_de(b[1]),
            "bob, dit <b> : different, 3 sessions, entree la plus courte de 1 ligne, premier octet different : 16\n");
  EXPECT_EQ(ligne_de(b[2]), "chloe : compilation (ne se construit pas)\n");
  // The first column is as wide as the longest name, numbers are aligned on the right, and a row
  // ends at its last value with no spaces after it.
  EXPECT_EQ(tableau(b),
            "etudiant      verdict      sessions  lignes  octet\n"
            "alice         identique        1000\n"
            "bob, dit <b>  different           3       1     16\n"
            "chloe         compilation\n"
            "1 sur 3 identiques.\n");
}

}  // namespace
