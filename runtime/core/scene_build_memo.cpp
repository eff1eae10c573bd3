/*
 * Turns the object references inside a Value into index paths within a built tree, and turns such
 * paths back into pointers in a later build of the same file. refTargets lists the referenced
 * objects, locate finds the path of each, and placeTargets puts the matching objects of the new
 * tree into a copy of the value. Both walks visit a value in the same order, which is what pairs
 * each reference with its path.
 */
#include "runtime/core/scene_build_memo.h"

#include <algorithm>

namespace sw::rt {

void refTargets(const Value& v, std::vector<const Object*>& out) {
  // Null targets are listed as well; skipping them would shift the later references onto the wrong
  // paths.
  if (auto* r = std::get_if<ObjectRef>(&v)) out.push_back(r->target);
  else if (auto* l = std::get_if<ValueList>(&v))
    for (const Value& e : *l) refTargets(e, out);
}

namespace {

template <class T>
std::ptrdiff_t indexIn(const std::vector<T>& list, const void* item) {
  // Compares addresses, not contents, and works for lists of raw and of owning pointers.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (static_cast<const void*>(&*list[i]) == item) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace

bool locate(const Object* target, const std::vector<GameObject*>& roots, BuildMemoTarget& out) {
  out = {};
  if (!target) return true;
  const GameObject* g = dynamic_cast<const GameObject*>(target);
  if (auto* c = dynamic_cast<const Component*>(target)) {
    g = c->gameObject();
    if (!g) return false;
    out.component = static_cast<int>(indexIn(g->components(), c));
    if (out.component < 0) return false;
  }
  // Climbs from the object to a root, so the steps come out leaf first and are reversed: child 2
  // of root 1 is gathered as 2, 1 and stored as 1, 2.
  while (g) {
    if (std::ptrdiff_t r = indexIn(roots, g); r >= 0) {
      out.steps.push_back(static_cast<std::uint32_t>(r));
      std::reverse(out.steps.begin(), out.steps.end());
      return true;
    }
    const GameObject* parent = g->parent();
    if (!parent) return false;
    std::ptrdiff_t i = indexIn(parent->children(), g);
    if (i < 0) return false;
    out.steps.push_back(static_cast<std::uint32_t>(i));
    g = parent;
  }
  return false;
}

namespace {

Object* place(const BuildMemoTarget& t, const std::vector<GameObject*>& roots, bool& ok) {
  if (t.steps.empty()) return nullptr;
  // Indices are checked at each level, because the tree may differ from the one they were taken
  // from.
  if (t.steps[0] >= roots.size()) return ok = false, nullptr;
  GameObject* g = roots[t.steps[0]];
  for (std::size_t i = 1; i < t.steps.size(); ++i) {
    if (t.steps[i] >= g->children().size()) return ok = false, nullptr;
    g = g->children()[t.steps[i]];
  }
  if (t.component < 0) return g;
  if (static_cast<std::size_t>(t.component) >= g->components().size()) return ok = false, nullptr;
  return g->components()[static_cast<std::size_t>(t.component)].get();
}

}  // namespace

bool placeTargets(Value& v, const std::vector<BuildMemoTarget>& targets, std::size_t& next,
                  const std::vector<GameObject*>& roots) {
  if (auto* r = std::get_if<ObjectRef>(&v)) {
    if (next >= targets.size()) return false;
    bool ok = true;
    // `next` is shared by the whole recursion and moves on by one for each reference. On failure
    // the value may be partly rewritten, so the caller must discard it.
    r->target = place(targets[next++], roots, ok);
    return ok;
  }
  if (auto* l = std::get_if<ValueList>(&v))
    for (Value& e : *l)
      if (!placeTargets(e, targets, next, roots)) return false;
  return true;
}

}  // namespace sw::rt
