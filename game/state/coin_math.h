#pragma once
// Money is a 32-bit signed integer. Sums and products of coins stop at the type's bounds
// instead of wrapping: a balance near the top plus a level's payout stays at the top, never
// turns into a large debt.
#include <cstdint>
#include <limits>

namespace coins {

inline constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

constexpr std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
}

constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
  return saturate(static_cast<std::int64_t>(a) + b);
}

// |a * b| < 2^62 for 32-bit factors, so the 64-bit product is exact before it is bounded.
constexpr std::int32_t times(std::int32_t a, std::int32_t b) {
  return saturate(static_cast<std::int64_t>(a) * b);
}

}  // namespace coins
