#pragma once
// A template of an object tree that is built only when it is instantiated: a content file
// ("levels/level_007.json", read when needed, nothing kept once the copy is built) or an object
// already in the scene ("/Levels/Level_7", copied as GameObject::instantiate does). A scene
// field of this type holds the source as text, so holding a hundred templates costs a hundred
// strings, not a hundred built trees; and the texts are kept once for the process, so holding
// them again costs a pointer each.
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/registry.h"

namespace sw {

class GameObject;

class Prefab {
 public:
  Prefab() = default;
  explicit Prefab(std::string_view source);

  const std::string& source() const;
  bool empty() const { return source().empty(); }
  // Whether the template is an object of the scene rather than a content file.
  bool inScene() const { return !empty() && source()[0] == '/'; }

  // Builds a copy at the world pose, under `parent` when given, and wakes it once it is whole.
  // Null (logged, nothing left behind) when the template cannot be found or read.
  GameObject* instantiate(Vec3 position, Quat rotation, GameObject* parent = nullptr) const;

  // Sources are held once per process and shared, so equal sources are the same text.
  friend bool operator==(const Prefab&, const Prefab&) = default;

 private:
  // The source text, held once for every prefab that names it: the level manager's hundred
  // templates are set on every visit of the level scene without a string each.
  const std::string* source_ = nullptr;
};

template <>
struct FieldTraits<Prefab> {
  static constexpr FieldKind kind = FieldKind::String;
  static Value to(const Prefab& p) { return p.source(); }
  static bool from(const Value& v, Prefab& out) {
    if (auto* s = std::get_if<std::string>(&v)) {
      out = Prefab(*s);
      return true;
    }
    std::string s;
    if (!FieldTraits<std::string>::from(v, s)) return false;
    out = Prefab(s);
    return true;
  }
};

}  // namespace sw
