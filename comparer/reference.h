// This project's own dialogue, run in this process on the bytes that the
// student's program reads: the expected output and exit status.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "issue.h"

// Returns: what uens writes on entree and its exit status.
issue reference(std::string_view entree);

// Returns: where each command that the dialogue reads from entree ends, in
// increasing order; the last is where its reading stops, before whatever
// it leaves unread after q.
std::vector<std::size_t> fins_de_commandes(std::string_view entree);
