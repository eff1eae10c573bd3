/*
 * Turns a Value into readable text by visiting whichever type it holds, with lists handled by
 * calling toString() again for each element.
 */
#include <fmt/format.h>

#include "platform/scene.h"
#include "platform/value.h"

namespace sw {

namespace {
std::string num(float f) {
  // Six significant digits. A whole number gets ".0" to tell it from an int: 3 gives "3.0", while
  // "0.5", "1e+06", "inf" and "nan" already hold one of the searched characters.
  std::string s = fmt::format("{:.6g}", f);
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}
}  // namespace

std::string toString(const Value& v) {
  struct Visit {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return num(f); }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(Vec2 p) const { return fmt::format("({}, {})", num(p.x), num(p.y)); }
    std::string operator()(Vec3 p) const { return fmt::format("({}, {}, {})", num(p.x), num(p.y), num(p.z)); }
    std::string operator()(Color c) const {
      return fmt::format("rgba({}, {}, {}, {})", num(c.r), num(c.g), num(c.b), num(c.a));
    }
    // A component prints as the path of its object, so two components of one object look the same.
    std::string operator()(const ObjectRef& r) const {
      if (!r.target) return "none";
      if (auto* g = dynamic_cast<GameObject*>(r.target)) return g->path();
      if (auto* c = dynamic_cast<Component*>(r.target)) return c->gameObject()->path();
      return "object";
    }
    // An int 1 and a float 2 give "[1, 2.0]"; an empty list gives "[]".
    std::string operator()(const ValueList& l) const {
      std::string s = "[";
      for (std::size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + toString(l[i]);
      return s + "]";
    }
  };
  // The visitor needs an overload for each type in the variant, or this does not compile.
  return std::visit(Visit{}, static_cast<const Value::variant&>(v));
}

}  // namespace sw
