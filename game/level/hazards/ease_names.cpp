/*
 * Builds the table of curve names and library indices once, on the first call, and returns the
 * same one afterwards.
 */
#include "level/hazards/ease_names.h"

#include "platform/tween.h"

namespace hazards {

const std::vector<std::pair<std::string, int>>& easeFieldNames() {
  static const std::vector<std::pair<std::string, int>> names = [] {
    std::vector<std::pair<std::string, int>> n;
    // Counts three variants per family from 0, so InQuad is 0, InCubic 3 and InOutSine 14; the
    // loops must follow the library's order.
    int index = 0;
    for (const char* family : {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ"})
      for (const char* variant : {"In", "Out", "InOut"}) n.emplace_back(std::string(variant) + family, index++);
    n.emplace_back("Linear", static_cast<int>(sw::Ease::Linear));
    n.emplace_back("Spring", static_cast<int>(sw::Ease::Spring));
    // Restarts at InBounce, which puts InBack three above it.
    index = static_cast<int>(sw::Ease::InBounce);
    for (const char* family : {"Bounce", "Back", "Elastic"})
      for (const char* variant : {"In", "Out", "InOut"}) n.emplace_back(std::string(variant) + family, index++);
    n.emplace_back("Punch", static_cast<int>(sw::Ease::Punch));
    return n;
  }();
  return names;
}

}  // namespace hazards
