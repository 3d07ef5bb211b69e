// The dialogue's set operations as the course defines them: simple's plain
// algorithms, which build the very rings that the library's build, node by
// node, and take one membership walk for each value. The page runs them
// beside the library's; whoever includes this links ens_dch_simple.
#pragma once

#include "dialogue.h"
#include "simple.h"

inline constexpr algebre algebre_definition{simple::unio, simple::inter, simple::diff, simple::comp};
