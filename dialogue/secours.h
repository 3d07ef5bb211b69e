// Memory held back from the start and given back when an allocation fails,
// so that the exception that reports the failure can always be made: the
// C++ run-time allocates it with malloc and cannot survive that failing.
#pragma once

#include <cstddef>

// Effects: holds taille bytes back, and sets a new-handler that gives them
// back and throws std::bad_alloc. Returns: whether they could be held.
bool garder_secours(std::size_t taille);

// Effects: gives back what is still held, and removes the new-handler.
void rendre_secours() noexcept;
