// The sessions that a student's program is compared on: short and long,
// typed sets and every command, and the odd inputs that the program answers
// in a fixed way (unknown choices, integers out of range, text where an
// integer is asked, CR LF line ends, input that ends anywhere).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Returns: session numero of the run seeded graine, the same bytes for the
// same two numbers whatever ran before; it is admissible.
std::string session(std::uint64_t graine, std::uint64_t numero);

// Returns: whether the reading of integers by scanf's %d, which a C program
// uses, leaves no room there to differ from the program's: every run of
// digits stays within 32 bits, whose overflow C leaves undefined, and the
// input does not end just after a sign, which scanf takes as an integer
// missing where the program takes it as the end of the input.
bool admissible(std::string_view entree);
