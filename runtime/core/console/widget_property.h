#pragma once
// Console properties (".text", ".playing"...) that read a registered field of a runtime
// component. One property may serve several component types, registered by different modules
// (".playing" reads audio sources and particle effects): the types are gathered in one table, so
// the order in which modules register does not matter.
//
// On a component of a listed type the property reads that component; on a scene object (or a
// component of another type, which stands for its object), the first listed component of the
// object, in the order they were added. ".enabled" also reads any
// other component's own flag.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"
#include "runtime/core/console.h"

namespace sw::rt {

namespace widget_property_detail {

using Sources = std::vector<std::pair<std::string, std::string>>;  // type name, field name

inline std::map<std::string, Sources>& table() {
  static std::map<std::string, Sources> t;
  return t;
}

inline const FieldInfo* listedField(const Component& c, const Sources& sources) {
  const TypeInfo* t = c.typeInfo();
  if (!t) return nullptr;
  for (const auto& [type, field] : sources)
    if (type == t->name) return t->field(field);
  return nullptr;
}

struct Hit {
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
};

inline Hit find(Object* target, const std::string& property) {
  const Sources& sources = table()[property];
  if (auto* c = dynamic_cast<Component*>(target)) {
    // A component of another type (a page script, say) stands for its object, except for
    // ".enabled", which then reads that component's own flag.
    const FieldInfo* f = listedField(*c, sources);
    if (f || property == "enabled") return {c, f};
    target = c->gameObject();
  }
  if (auto* g = dynamic_cast<GameObject*>(target))
    for (const auto& c : g->components())
      if (const FieldInfo* f = listedField(*c, sources)) return {c.get(), f};
  return {};
}

}  // namespace widget_property_detail

inline void addWidgetProperty(const std::string& property, const std::string& typeName, const std::string& field) {
  namespace d = widget_property_detail;
  auto& sources = d::table()[property];
  for (const auto& s : sources)
    if (s.first == typeName) return;
  sources.emplace_back(typeName, field);
  const bool enabledFlag = property == "enabled";
  Console::addProperty(
      property,
      [property, enabledFlag](Object* target) -> std::optional<Value> {
        d::Hit h = d::find(target, property);
        if (h.field && h.field->get) return h.field->get(h.component);
        if (enabledFlag && h.component) return Value(h.component->enabled());
        return std::nullopt;
      },
      [property, enabledFlag](Object* target, const Value& v) {
        d::Hit h = d::find(target, property);
        if (h.field && h.field->set) {
          try {
            h.field->set(h.component, v);
            return true;
          } catch (const std::exception&) {
            return false;
          }
        }
        bool on = false;
        if (enabledFlag && h.component && FieldTraits<bool>::from(v, on)) {
          h.component->setEnabled(on);
          return true;
        }
        return false;
      });
}

}  // namespace sw::rt
