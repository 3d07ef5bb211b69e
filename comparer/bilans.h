// What the checker writes of a class: a line a student as each ends, a
// table at the end, and the same in CSV, JUnit's XML and one HTML page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classe.h"

// Returns: the line that tells how b's check ended.
std::string ligne_de(const bilan& b);

// Returns: every student's verdict, in columns.
std::string tableau(const std::vector<bilan>& b);

// Returns: a header row, then one row a student: name, verdict, sessions
// run, lines of the shortest input, first differing byte, the last two
// empty where there is none.
std::string en_csv(const std::vector<bilan>& b);

// Returns: one testsuite named titre, one testcase a student, a failure
// holding the report for every verdict but identique.
std::string en_junit(const std::vector<bilan>& b, std::string_view titre);

// Returns: one page that loads nothing: a row a student, then for each that
// fails its shortest input and both outputs side by side, the first byte
// that differs marked.
std::string en_html(const std::vector<bilan>& b, std::string_view titre);

// Returns: texte with &, <, >, " and ' escaped, and every byte that XML
// 1.0 cannot hold, controls and bytes past ASCII, written as visible() does.
std::string echappe_xml(std::string_view texte);
