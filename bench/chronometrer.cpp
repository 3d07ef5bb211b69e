// Times two programs on the same input, alternately, each spawned afresh
// with its standard output on /dev/null:
//   uens_chronometrer PAIRS INPUT PROGRAM_A PROGRAM_B
// Prints the median wall time of each, in microseconds, and the median of
// the per-pair ratios A / B. Each pair runs A first, then B, and the next
// pair the other way round, so that neither always comes first.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

// Returns: the wall time of one run of programme, in microseconds, or a
// negative value if it could not run or did not end with status 0.
double lancer(const char* programme, const char* entree) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, entree, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::array<char*, 2> argv{const_cast<char*>(programme), nullptr};
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int erreur = posix_spawn(&pid, programme, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (erreur != 0) return -1;
  int statut = 0;
  if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return -1;
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - debut).count();
}

double mediane(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  unsigned paires = 0;
  if (argc != 5 || std::from_chars(argv[1], argv[1] + std::string_view(argv[1]).size(), paires).ec != std::errc() ||
      paires == 0) {
    std::fputs("usage: uens_chronometrer PAIRS INPUT PROGRAM_A PROGRAM_B\n", stderr);
    return 2;
  }
  const char* entree = argv[2];
  std::vector<double> a;
  std::vector<double> b;
  std::vector<double> rapports;
  for (unsigned i = 0; i < paires + 10; ++i) {
    const bool a_d_abord = i % 2 == 0;
    const double t1 = lancer(argv[a_d_abord ? 3 : 4], entree);
    const double t2 = lancer(argv[a_d_abord ? 4 : 3], entree);
    if (t1 < 0 || t2 < 0) {
      std::fputs("uens_chronometrer: a program failed\n", stderr);
      return 1;
    }
    if (i < 10) continue;  // the first runs warm the caches up
    const double ta = a_d_abord ? t1 : t2;
    const double tb = a_d_abord ? t2 : t1;
    a.push_back(ta);
    b.push_back(tb);
    rapports.push_back(ta / tb);
  }
  std::printf("%.0f %.0f %.2f\n", mediane(a), mediane(b), mediane(rapports));
  return 0;
}
