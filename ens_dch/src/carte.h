// A set of 16-bit values, one bit each, for the algebra's linear paths.
#pragma once

#include <array>
#include <cstdint>

class carte {
 public:
  [[nodiscard]] bool tient(std::uint16_t v) const noexcept { return (mots_[v / 64] & bit(v)) != 0; }
  // Effects: v is held. Returns: whether it was not held before.
  bool marquer(std::uint16_t v) noexcept {
    std::uint64_t& mot = mots_[v / 64];
    const bool nouveau = (mot & bit(v)) == 0;
    mot |= bit(v);
    return nouveau;
  }
  void effacer(std::uint16_t v) noexcept { mots_[v / 64] &= ~bit(v); }
  void vider() noexcept { mots_.fill(0); }

 private:
  static std::uint64_t bit(std::uint16_t v) noexcept { return std::uint64_t{1} << (v % 64); }
  std::array<std::uint64_t, 65536 / 64> mots_{};
};
