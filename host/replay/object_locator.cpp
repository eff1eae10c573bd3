/*
 * Turns a scene object into a text path of names and finds the object again from such a path.
 * locatorOf climbs from the object to its root; objectAt walks down from the current world's
 * roots. Both must see siblings in the same order, because objects sharing a name are told apart
 * only by rank.
 */
#include "replay/object_locator.h"

#include <charconv>
#include <vector>

#include "platform/scene.h"
#include "runtime/core/world.h"

namespace replay {

namespace {

// Roots have no parent to list them, so their siblings are the current world's roots; with no
// world the list is empty.
std::vector<sw::GameObject*> siblingsOf(const sw::GameObject& o) {
  if (o.parent()) return o.parent()->children();
  sw::rt::World* w = sw::rt::World::current();
  return w ? w->roots() : std::vector<sw::GameObject*>{};
}

}  // namespace

std::string locatorOf(const sw::GameObject& object) {
  std::string out;
  for (const sw::GameObject* o = &object; o; o = o->parent()) {
    int rank = 0, same = 0;
    for (const sw::GameObject* s : siblingsOf(*o))
      if (s->name() == o->name()) {
        if (s == o) rank = same;
        ++same;
      }
    std::string part = "/" + o->name();
    if (same > 1) part += "[" + std::to_string(rank) + "]";
    out = part + out;
  }
  return out;
}

sw::GameObject* objectAt(const std::string& locator) {
  sw::rt::World* w = sw::rt::World::current();
  if (!w || locator.empty() || locator[0] != '/') return nullptr;
  std::vector<sw::GameObject*> level = w->roots();
  sw::GameObject* found = nullptr;
  std::size_t at = 1;
  while (at <= locator.size()) {
    std::size_t end = locator.find('/', at);
    if (end == std::string::npos) end = locator.size();
    std::string part = locator.substr(at, end - at);
    int rank = 0;
    if (!part.empty() && part.back() == ']') {
      const std::size_t open = part.rfind('[');
      if (open != std::string::npos &&
          std::from_chars(part.data() + open + 1, part.data() + part.size() - 1, rank).ec == std::errc())
        part.resize(open);
    }
    found = nullptr;
    // rank counts down on name matches alone: for SavePoint[2] the first two matches bring it to 0
    // and the third is taken.
    for (sw::GameObject* o : level)
      if (o->name() == part && rank-- == 0) {
        found = o;
        break;
      }
    if (!found) return nullptr;
    level = found->children();
    at = end + 1;
  }
  return found;
}

}  // namespace replay
