#pragma once
// Chooses the scene's sky by level number, on its first frame and every frame after: the second
// sky above level 50, the first one up to it.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"

class SkyBoxDynamic final : public sw::Behaviour {
 public:
  std::string sb1;  // sky material of levels 1 to 50
  std::string sb2;  // sky material of the levels above 50

  void start() override { impose(); }
  void update() override { impose(); }
  static void describe(sw::TypeBuilder<SkyBoxDynamic>& t);

 private:
  void impose();
  bool warned_ = false;
  bool levelRead_ = false;
  int level_ = 0;
  std::uint64_t storeChanges_ = 0;
};
