/*
 * Turns live object trees into scene JSON, and JSON into indented text. objectJson walks each tree
 * depth first, leaves out what equals a default, and reads component fields through the type
 * registry, converting them with valueJson. The roots list travels through the whole walk, because
 * a reference is written as a path only when its target lies under one of them. dumpContent is a
 * separate step that accepts any JSON.
 */
#include "runtime/core/scene_writer.h"

#include <cmath>

#include "platform/log.h"
#include "platform/registry.h"

namespace sw::rt {

using nlohmann::json;

namespace {

// Climbs to the topmost ancestor and looks for that one in `roots`. The list should therefore hold
// top-level objects: the climb goes straight past an entry that has a parent.
bool inside(const GameObject* o, const std::vector<GameObject*>& roots) {
  const GameObject* r = o;
  while (r->parent()) r = r->parent();
  for (auto* x : roots)
    if (x == r) return true;
  return false;
}

// Keeps four decimals: 0.30000001 scales to about 3000.0001, rounds to 3000 and gives 0.3. The
// result stays a double, since going back to float would bring the extra digits back.
double tidy(float f) {
  // Round away float noise (1e-7 and the like) so files stay readable and stable.
  double r = std::round(double(f) * 10000.0) / 10000.0;
  // Negative zero compares equal to 0.0, so -0.00001, which rounds to -0.0, comes out as plain
  // 0.0.
  return r == 0.0 ? 0.0 : r;
}

json vec(std::initializer_list<float> v) {
  json a = json::array();
  for (float f : v) a.push_back(tidy(f));
  return a;
}

// A component is written as the path of its object; the field's type tells the loader which
// component to take. `wrap` is set for fields of kind Any, where a bare path would look like
// ordinary text.
json refJson(const Value& v, const std::vector<GameObject*>& roots, bool wrap) {
  Object* t = refTarget(v);
  if (!t) return nullptr;
  GameObject* g = dynamic_cast<GameObject*>(t);
  if (!g)
    if (auto* c = dynamic_cast<Component*>(t)) g = c->gameObject();
  if (!g || !inside(g, roots)) {
    log::warning("scene writer: a reference outside the written objects is left empty");
    return nullptr;
  }
  if (wrap) return json{{"ref", g->path()}};
  return g->path();
}

json valueJson(const Value& v, const std::vector<GameObject*>& roots, bool anyKind) {
  struct Visit {
    const std::vector<GameObject*>& roots;
    bool anyKind;
    json operator()(std::monostate) const { return nullptr; }
    json operator()(bool b) const { return b; }
    json operator()(int i) const { return i; }
    json operator()(float f) const { return tidy(f); }
    json operator()(const std::string& s) const { return s; }
    json operator()(Vec2 p) const { return vec({p.x, p.y}); }
    json operator()(Vec3 p) const { return vec({p.x, p.y, p.z}); }
    json operator()(Color c) const { return vec({c.r, c.g, c.b, c.a}); }
    json operator()(const ObjectRef& r) const { return refJson(Value(r), roots, anyKind); }
    json operator()(const ValueList& l) const {
      json a = json::array();
      for (auto& e : l) a.push_back(valueJson(e, roots, anyKind));
      return a;
    }
  };
  return std::visit(Visit{roots, anyKind}, static_cast<const Value::variant&>(v));
}

json objectJson(const GameObject& o, const std::vector<GameObject*>& roots) {
  json j;
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (!o.activeSelf()) j["active"] = false;
  const Transform& t = o.transform();
  Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  if (p != Vec3{0, 0, 0}) j["position"] = vec({p.x, p.y, p.z});
  // Angles are compared by length against a tolerance, so 0.00005 on one axis counts as no
  // rotation; position and scale compare exactly.
  if (glm::length(e) > 1e-4f) j["euler"] = vec({e.x, e.y, e.z});
  if (s != Vec3{1, 1, 1}) j["scale"] = vec({s.x, s.y, s.z});
  json comps = json::array();
  for (auto& c : o.components()) {
    const TypeInfo* type = c->typeInfo();
    // Without `create` there is no fresh component to compare the fields with.
    if (!type || !type->create) {
      log::warning("scene writer: {} has a component of an unregistered type; left out", o.path());
      continue;
    }
    json cj;
    cj["type"] = type->name;
    if (!c->enabled()) cj["enabled"] = false;
    // Only values that differ from a fresh component's are written.
    auto fresh = type->create();
    for (const FieldInfo& f : type->fields) {
      if (f.isStatic || !f.get || !f.set) continue;
      Value v = f.get(c.get());
      // Both sides are compared as JSON, after rounding: 1.00001 against a default of 1.0 counts
      // as unchanged. A reference outside the roots becomes null here, and is left out if the
      // fresh value is null too.
      json vj = valueJson(v, roots, f.kind == FieldKind::Any);
      json dj = valueJson(f.get(fresh.get()), roots, f.kind == FieldKind::Any);
      if (vj == dj) continue;
      // The name replaces the number only after the comparison, which needs both sides as numbers.
      // A value without a name stays a number; if two names share it, the later one is written.
      if (f.kind == FieldKind::Enum)
        if (auto* i = std::get_if<int>(&v))
          for (auto& [n, x] : f.enumNames)
            if (x == *i) vj = n;
      cj[f.name] = vj;
    }
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  if (o.childCount()) {
    json kids = json::array();
    for (auto* c : o.children()) kids.push_back(objectJson(*c, roots));
    j["children"] = kids;
  }
  return j;
}

}  // namespace

json writeObjects(const std::vector<GameObject*>& roots) {
  json a = json::array();
  for (auto* r : roots) a.push_back(objectJson(*r, roots));
  return a;
}

json writeSceneFile(const std::vector<GameObject*>& roots, const std::string& name, const json& settings) {
  json j;
  if (!name.empty()) j["name"] = name;
  if (!settings.is_null()) j["settings"] = settings;
  j["objects"] = writeObjects(roots);
  return j;
}

}  // namespace sw::rt

namespace sw::rt {
namespace {

// One nested array or object is enough to spread the array over several lines; an empty array
// counts as flat.
bool flat(const json& a) {
  for (auto& e : a)
    if (e.is_structured()) return false;
  return true;
}

// Writes `j` at the current position, leaving the first indent and the final newline to the
// caller. So [[1, 2], [3]] at depth 0 gives an opening bracket, then [1, 2] and [3] on their own
// lines indented by two spaces, then the closing bracket.
void dumpInto(const json& j, std::string& out, int depth) {
  std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
  std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    std::size_t i = 0;
    // nlohmann::json keeps object keys sorted, so members come out alphabetically whatever order
    // they were added in.
    for (auto& [k, v] : j.items()) {
      out += inner + json(k).dump() + ": ";
      dumpInto(v, out, depth + 1);
      out += ++i < j.size() ? ",\n" : "\n";
    }
    out += pad + "}";
  } else if (j.is_array() && !j.empty() && !flat(j)) {
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      out += inner;
      dumpInto(j[i], out, depth + 1);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += pad + "]";
  } else if (j.is_array()) {
    out += "[";
    for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
    out += "]";
  } else {
    // Scalars and empty objects end up here.
    out += j.dump();
  }
}

}  // namespace

std::string dumpContent(const json& j) {
  std::string out;
  dumpInto(j, out, 0);
  return out + "\n";
}

}  // namespace sw::rt
