/*
 * Searches 0 to n-1 for the lowest index that passes a test, with threads that draw indices from
 * one shared counter. The lowest find is kept in an atomic that starts at n, which stands for
 * none. premier_vrai reads the outcome only after its threads have joined, so resultat takes no
 * lock.
 */
#include "parallele.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class recherche {
 public:
  recherche(std::size_t n, const std::function<bool(std::size_t)>& vrai) : n_(n), trouve_(n), vrai_(vrai) {}

  void travailler() {
    for (;;) {
      const std::size_t i = suivant_.fetch_add(1);
      // The counter only grows, so what comes after a find can be skipped; lower indices are
      // already handed out and will finish.
      if (i >= n_ || i > trouve_.load()) return;
      try {
        if (vrai_(i)) abaisser(i);
      } catch (...) {
        garder(std::current_exception());
        return;
      }
    }
  }

  [[nodiscard]] std::optional<std::size_t> resultat() const {
    if (erreur_) std::rethrow_exception(erreur_);
    if (trouve_.load() < n_) return trouve_.load();
    return std::nullopt;
  }

 private:
  void abaisser(std::size_t i) {
    std::size_t t = trouve_.load();
    // A failed exchange reloads t, so a lower index stored meanwhile by another thread is kept.
    while (i < t && !trouve_.compare_exchange_weak(t, i)) {
    }
  }

  void garder(std::exception_ptr e) {
    const std::lock_guard<std::mutex> verrou(m_);
    if (!erreur_) erreur_ = std::move(e);
    // Makes the next draw of every thread reach n and end its loop.
    suivant_.store(n_);
  }

  std::size_t n_;
  std::atomic<std::size_t> suivant_{0};
  std::atomic<std::size_t> trouve_;
  const std::function<bool(std::size_t)>& vrai_;
  std::mutex m_;
  std::exception_ptr erreur_;
};

}  // namespace

std::optional<std::size_t> premier_vrai(std::size_t n, unsigned fils, const std::function<bool(std::size_t)>& vrai) {
  recherche r(n, vrai);
  const std::size_t combien = std::clamp<std::size_t>(n, 1, std::max(1U, fils));
  if (combien == 1) {
    r.travailler();
  } else {
    std::vector<std::jthread> t;
    t.reserve(combien);
    // The jthreads join when t goes out of scope, before resultat is read.
    for (std::size_t k = 0; k < combien; ++k) t.emplace_back([&r] { r.travailler(); });
  }
  return r.resultat();
}

unsigned fils_disponibles() {
  // The processors it may use, which taskset or a container may make fewer than the machine's.
  cpu_set_t permis;
  CPU_ZERO(&permis);
  if (sched_getaffinity(0, sizeof permis, &permis) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&permis)));
  return std::max(1U, std::thread::hardware_concurrency());
}
