// The transfer floor of a session: writes as many bytes as it is told on
// standard output in blocks of 256 KiB, the pipe enlarged to one block as
// uens enlarges it, and does nothing else:
//   uens_plancher BYTES
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  std::uint64_t octets = 0;
  const std::string_view t(argc == 2 ? argv[1] : "");
  if (argc != 2 || std::from_chars(t.data(), t.data() + t.size(), octets).ptr != t.data() + t.size()) {
    std::fputs("usage: uens_plancher BYTES\n", stderr);
    return 2;
  }
  constexpr int taille = 1 << 18;
#ifdef F_SETPIPE_SZ
  if (::fcntl(STDOUT_FILENO, F_GETPIPE_SZ) < taille) (void)::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, taille);
#endif
  // Text much like a screen's: digits and spaces.
  std::vector<char> bloc(taille);
  for (std::size_t i = 0; i < bloc.size(); ++i) bloc[i] = i % 6 == 5 ? ' ' : static_cast<char>('0' + i % 10);
  while (octets > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(octets, bloc.size()));
    std::size_t fait = 0;
    while (fait < n) {
      const ssize_t w = ::write(STDOUT_FILENO, bloc.data() + fait, n - fait);
      if (w <= 0) return 1;
      fait += static_cast<std::size_t>(w);
    }
    octets -= n;
  }
  return 0;
}
