#pragma once
// A template of an object tree that is built only when it is instantiated: a content file
// ("levels/level_007.json", read when needed, nothing kept once the copy is built) or an object
// already in the scene ("/Levels/Level_7", copied as GameObject::instantiate does). A scene
// field of this type holds the source as text, so holding a hundred templates costs a hundred
// strings, not a hundred built trees.
#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/registry.h"

namespace sw {

class GameObject;

class Prefab {
 public:
  Prefab() = default;
  explicit Prefab(std::string source) : source_(std::move(source)) {}

  const std::string& source() const { return source_; }
  bool empty() const { return source_.empty(); }
  // Whether the template is an object of the scene rather than a content file.
  bool inScene() const { return !source_.empty() && source_[0] == '/'; }

  // Builds a copy at the world pose, under `parent` when given, and wakes it once it is whole.
  // Null (logged, nothing left behind) when the template cannot be found or read.
  GameObject* instantiate(Vec3 position, Quat rotation, GameObject* parent = nullptr) const;

  friend bool operator==(const Prefab&, const Prefab&) = default;

 private:
  std::string source_;
};

template <>
struct FieldTraits<Prefab> {
  static constexpr FieldKind kind = FieldKind::String;
  static Value to(const Prefab& p) { return p.source(); }
  static bool from(const Value& v, Prefab& out) {
    std::string s;
    if (!FieldTraits<std::string>::from(v, s)) return false;
    out = Prefab(std::move(s));
    return true;
  }
};

}  // namespace sw
