#pragma once
// A small random generator of our own (xorshift), so that the layouts the generator writes never
// change with the standard library. `salt` keeps the streams of different callers apart.
#include <cstdint>

namespace levelgen {

struct Rng {
  std::uint64_t s;
  Rng(std::uint64_t seed, std::uint64_t salt) : s(seed * 0x9E3779B97F4A7C15ULL + salt) {}
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * float(next() % 100000) / 100000.0f; }
  int pick(int n) { return int(next() % std::uint64_t(n)); }
  int sign() { return pick(2) ? 1 : -1; }
};

}  // namespace levelgen
