#pragma once
// Hashes of the game's state, to tell whether a replay runs as its recording did.
#include <cstdint>
#include <string>

#include "replay/replay_file.h"

namespace sw::rt {
class Engine;
}

namespace replay {

// Counts that run over the whole process or profile (the store's changes, the analytics log
// kept from earlier runs, the ads stand-in's log) are hashed from where they stood when the
// hasher was made, so a replay on a fresh profile and process hashes as its recording did.
class StateHasher {
 public:
  explicit StateHasher(sw::rt::Engine& engine);
  // Cheap enough for every step: the clocks and frame count, the time scale, the scene, how many
  // objects live, the store's changes, the driven vehicle's pose and motion, how much the
  // ads stand-in and analytics have done, and what the remote configuration answered.
  std::uint64_t step() const;
  // The whole state: step() and every object's active flag, pose and scale, in creation order.
  // Neither asks the heap for anything (a recorded play's frames stay free of heap calls); the
  // stored values are compared one by one at the end instead.
  std::uint64_t whole() const;

 private:
  sw::rt::Engine& engine_;
  std::uint64_t changes_ = 0;
  std::size_t adsLog_ = 0, analytics_ = 0;
};

// The profile's stored values, ordered by key.
StoredValues storedValues(sw::rt::Engine& engine);
std::string hex(std::uint64_t hash);

}  // namespace replay
