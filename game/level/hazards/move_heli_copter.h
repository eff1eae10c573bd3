#pragma once
// A helicopter that hovers at its start point until `_IsMoveHeli` is set (by a
// HeliCopterMovement volume), then flies in a straight line to its end point at a steady pace and
// stays there. Each second of game time covers the fraction (physics step × 10) of the way, so the
// flight takes 5 s with the 0.02 s step, and it halts while the time scale is 0.
#include "platform/behaviour.h"

class MoveHeliCopter final : public sw::Behaviour {
 public:
  sw::Vec3 HeliCopterStartPos{0, 0, 0};  // world position
  sw::Vec3 HeliCopterEndPos{0, 0, 0};    // world position
  bool _IsMoveHeli = false;
  static inline MoveHeliCopter* Instance = nullptr;  // set on the first frame

  void start() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void update() override;
  static void describe(sw::TypeBuilder<MoveHeliCopter>& t);

  // 0 at the start point .. 1 at the end point.
  float flight() const { return flight_; }

 private:
  float flight_ = 0;
};
