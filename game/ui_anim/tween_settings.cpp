/*
 * Builds the name-to-index tables for easing curves and loop modes. Each is a function-local
 * static, filled on the first call and then returned by reference, so callers share one table that
 * stays valid for the rest of the run.
 */
#include "ui_anim/tween_settings.h"

namespace ui_anim {

const EnumNames& easeNames() {
  static const EnumNames names = [] {
    EnumNames n;
    // The first 21 indices are counted rather than taken from sw::Ease, so the order of families
    // and variants fixes each value: InQuad is 0, InCubic 3, OutCirc 6 * 3 + 1 = 19.
    const char* families[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ"};
    int index = 0;
    for (const char* f : families)
      for (const char* variant : {"In", "Out", "InOut"}) n.emplace_back(std::string(variant) + f, index++);
    n.emplace_back("Linear", static_cast<int>(sw::Ease::Linear));
    n.emplace_back("Spring", static_cast<int>(sw::Ease::Spring));
    n.emplace_back("InBounce", static_cast<int>(sw::Ease::InBounce));
    n.emplace_back("OutBounce", static_cast<int>(sw::Ease::OutBounce));
    n.emplace_back("InOutBounce", static_cast<int>(sw::Ease::InOutBounce));
    n.emplace_back("InBack", static_cast<int>(sw::Ease::InBack));
    n.emplace_back("OutBack", static_cast<int>(sw::Ease::OutBack));
    n.emplace_back("InOutBack", static_cast<int>(sw::Ease::InOutBack));
    n.emplace_back("InElastic", static_cast<int>(sw::Ease::InElastic));
    n.emplace_back("OutElastic", static_cast<int>(sw::Ease::OutElastic));
    n.emplace_back("InOutElastic", static_cast<int>(sw::Ease::InOutElastic));
    n.emplace_back("Punch", static_cast<int>(sw::Ease::Punch));
    return n;
  }();
  return names;
}

const EnumNames& loopNames() {
  static const EnumNames names = {{"None", 0}, {"Loop", 1}, {"PingPong", 2}};
  return names;
}

}  // namespace ui_anim
