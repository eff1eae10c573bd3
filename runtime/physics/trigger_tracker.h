#pragma once
// Which trigger pairs overlap, step by step, and the enter and leave calls that follow.
// Pairs are kept sorted by the creation order of their two colliders, so calls come in the same
// order on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

class btCollisionDispatcher;

namespace sw {
struct ColliderLink;
}

namespace sw::rt {

class TriggerTracker {
 public:
  TriggerTracker();
  // Reads this step's overlapping pairs from the contact manifolds; then dispatch() calls leave
  // for the pairs gone since the last step and enter for the new ones.
  void collect(btCollisionDispatcher& dispatcher);
  void dispatch();
  // A collider leaves the simulation: its pairs end now, with leave calls unless `notify` is false.
  void removeAll(ColliderLink& link, bool notify);
  std::size_t overlapCount() const { return current_.size(); }
  bool overlapping(const ColliderLink& a, const ColliderLink& b) const;

 private:
  struct Pair {
    std::uint64_t first = 0, second = 0;  // serials, first < second
    ColliderLink* a = nullptr;            // serial `first`
    ColliderLink* b = nullptr;
    friend bool operator<(const Pair& x, const Pair& y) {
      return x.first != y.first ? x.first < y.first : x.second < y.second;
    }
    friend bool operator==(const Pair& x, const Pair& y) { return x.first == y.first && x.second == y.second; }
  };
  static Pair makePair(ColliderLink* x, ColliderLink* y);
  static void notifyPair(const Pair& p, bool enter);
  bool contains(const Pair& p) const;

  std::vector<Pair> current_;
  std::vector<Pair> found_;
  std::vector<Pair> exited_, entered_;  // dispatch()'s scratch
  std::vector<Pair> endedSpare_;        // removeAll()'s, lent out while it runs
  static constexpr std::size_t kReserved = 256;
};

}  // namespace sw::rt
