// The search for the first of a series that passes a test, on several
// threads at once, with the result that a search one by one would give.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

// Effects: calls vrai(i) on up to fils threads at once, handing the i out
// from 0 up, and none past the lowest i found true so far. If a call
// throws, no further i is handed out, and the first exception is thrown
// again here once every call has returned.
// Returns: the lowest i below n for which vrai(i) is true, if any.
std::optional<std::size_t> premier_vrai(std::size_t n, unsigned fils, const std::function<bool(std::size_t)>& vrai);

// Returns: how many processors this process may run on at once, at least 1.
unsigned fils_disponibles();
