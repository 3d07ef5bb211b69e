// The checker's temporary folders, in TMPDIR (else /tmp), each named after
// the checker's pid and held under a lock while it lives, so that a later
// start can tell and remove those that a checker killed outright left.
#pragma once

#include <string>
#include <string_view>

// A folder made by mkdtemp as PREFIX.PID.XXXXXX, locked while it exists,
// removed with all it holds when it goes.
class dossier_temporaire {
 public:
  // Effects: makes it. Throws: std::runtime_error, saying why.
  explicit dossier_temporaire(std::string_view prefixe);
  dossier_temporaire(const dossier_temporaire&) = delete;
  dossier_temporaire& operator=(const dossier_temporaire&) = delete;
  ~dossier_temporaire() { retirer(); }

  [[nodiscard]] const std::string& chemin() const noexcept { return chemin_; }
  // Effects: removes what it holds, not itself. Returns: whether all went.
  [[nodiscard]] bool vider() const noexcept;
  // Effects: removes it and what it holds; its path is empty after.
  void retirer() noexcept;

 private:
  std::string chemin_;
  int verrou_ = -1;  // the folder itself, open and locked
};

// The prefixes of the checker's folders: a thread's sessions, a class's builds.
inline constexpr std::string_view prefixe_des_sessions = "uens-comparer";
inline constexpr std::string_view prefixe_de_la_classe = "uens-comparer-classe";

// Returns: whether nom is PREFIX.PID.XXXXXX, as a dossier_temporaire of
// that prefix is named, and if so that pid.
bool nom_de_dossier(std::string_view nom, std::string_view prefixe, long& pid) noexcept;

// Effects: removes from dans the checker's folders of this user whose
// checker is gone: no process has their pid here and no one holds their
// lock. Returns: how many were removed.
int retirer_les_dossiers_abandonnes(const std::string& dans) noexcept;

// Returns: TMPDIR, or /tmp where it is unset or empty.
std::string dossier_des_temporaires();
