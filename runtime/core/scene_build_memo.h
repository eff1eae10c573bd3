#pragma once
// The record a scene build keeps of a cached content file, and the placing of references by
// where their objects sit in the file's tree rather than by path.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/registry.h"
#include "platform/scene.h"
#include "platform/value.h"

namespace sw::rt {

// An object entry that is not an include, its members read and checked.
struct BuildMemoObject {
  std::string name;
  std::optional<std::string> tag;
  std::optional<Vec3> position, euler, scale;
  const nlohmann::json* components = nullptr;
  const nlohmann::json* children = nullptr;
  bool inactive = false;
};

// Where a referenced object sits in the file's tree, so that a reference resolved once is placed on
// the next build of the file by index instead of by path: the root's index among the file's
// roots, then a child index for each level down, and the component's index (or -1 for the object
// itself). No steps at all: a null reference.
struct BuildMemoTarget {
  std::vector<std::uint32_t> steps;
  int component = -1;
};

// A reference field's value as its first build resolved it, and where each object it refers to
// sits (in the order the value holds them).
struct BuildMemoRef {
  Value value;
  std::vector<BuildMemoTarget> targets;
};

// What the builds of a cached content file learned, so the next build of the same file skips the
// JSON walk, the lookups and the conversions: each object entry's members, each component entry's
// type and converted field values in the order the entry gives them, and each reference field's
// value with where its objects sit. A scene is built again on every visit (the level scene on
// every level), and its document never changes while it is cached.
struct BuildMemo {
  struct Op {
    enum class Kind : std::uint8_t { Enabled, Set, Ref };
    Kind kind = Kind::Set;
    bool enabled = true;                       // Enabled: the component's switch
    const FieldInfo* field = nullptr;          // Set and Ref: the field
    Value value;                               // Set: the converted value
    const nlohmann::json* refValue = nullptr;  // Ref: resolved once the whole file is built
  };
  struct Component {
    const TypeInfo* type = nullptr;
    std::vector<Op> ops;
  };
  // Field records are rebuilt when a type is registered again; a memo made before that is void.
  std::uint64_t generation = 0;
  std::unordered_map<const nlohmann::json*, Component> components;
  std::unordered_map<const nlohmann::json*, BuildMemoObject> objects;
  std::unordered_map<const nlohmann::json*, BuildMemoRef> refs;
};

// The objects a value refers to, in order.
void refTargets(const Value& v, std::vector<const Object*>& out);
// Where `target` sits below `roots`; false when it is not in that tree.
bool locate(const Object* target, const std::vector<GameObject*>& roots, BuildMemoTarget& out);
// Points each reference in `v`, from `next` on, at the object its target names; false if one
// cannot be placed (the tree is not the one the targets were taken from).
bool placeTargets(Value& v, const std::vector<BuildMemoTarget>& targets, std::size_t& next,
                  const std::vector<GameObject*>& roots);

}  // namespace sw::rt
