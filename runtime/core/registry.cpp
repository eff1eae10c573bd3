/*
 * Keeps the descriptions of registered types, converts loosely typed Values into typed fields, and
 * calls a component's operations by name. Each type has one TypeInfo, owned by the name map and
 * reached by name or by C++ type through two further indexes that emplace keeps in step. The
 * conversions return false for a value they cannot take and leave the output as it was.
 */
#include "platform/registry.h"

#include "platform/log.h"
#include "runtime/core/engine_context.h"

namespace sw {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

// A non-zero int counts as true, so -3 gives true; a float is refused.
bool FieldTraits<bool>::from(const Value& v, bool& out) {
  if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
  if (auto* i = std::get_if<int>(&v)) { out = *i != 0; return true; }
  return false;
}
bool FieldTraits<int>::from(const Value& v, int& out) {
  if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
  if (auto* b = std::get_if<bool>(&v)) { out = *b ? 1 : 0; return true; }
  return false;
}
// An int is widened, but a bool is refused, which also makes a number list holding a bool fail.
bool FieldTraits<float>::from(const Value& v, float& out) {
  if (auto* f = std::get_if<float>(&v)) { out = *f; return true; }
  if (auto* i = std::get_if<int>(&v)) { out = static_cast<float>(*i); return true; }
  return false;
}
bool FieldTraits<std::string>::from(const Value& v, std::string& out) {
  if (auto* s = std::get_if<std::string>(&v)) { out = *s; return true; }
  if (v.isNone()) { out.clear(); return true; }
  return false;
}
namespace {
// Reads the first n numbers of a list of n to 4, ignoring the rest: for n = 2, [5, 6, 7] gives 5
// and 6, while five elements are refused. A failure midway leaves earlier elements written, which
// is why callers pass a local array.
bool numbers(const Value& v, float* out, std::size_t n) {
  if (auto* l = std::get_if<ValueList>(&v)) {
    if (l->size() < n || l->size() > 4) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!FieldTraits<float>::from((*l)[i], out[i])) return false;
    return true;
  }
  return false;
}
}  // namespace
bool FieldTraits<Vec2>::from(const Value& v, Vec2& out) {
  if (auto* p = std::get_if<Vec2>(&v)) { out = *p; return true; }
  if (auto* p = std::get_if<Vec3>(&v)) { out = {p->x, p->y}; return true; }
  float f[2];
  if (!numbers(v, f, 2)) return false;
  out = {f[0], f[1]};
  return true;
}
bool FieldTraits<Vec3>::from(const Value& v, Vec3& out) {
  if (auto* p = std::get_if<Vec3>(&v)) { out = *p; return true; }
  if (auto* p = std::get_if<Vec2>(&v)) { out = {p->x, p->y, 0}; return true; }
  float f[3];
  if (!numbers(v, f, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}
bool FieldTraits<Color>::from(const Value& v, Color& out) {
  if (auto* c = std::get_if<Color>(&v)) { out = *c; return true; }
  // The fourth element stays 1 when the list has only three numbers, so such a color is opaque.
  float f[4] = {1, 1, 1, 1};
  auto* l = std::get_if<ValueList>(&v);
  if (!l || (l->size() != 3 && l->size() != 4)) return false;
  if (!numbers(v, f, l->size())) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

Object* refTarget(const Value& v) {
  if (auto* r = std::get_if<ObjectRef>(&v)) return r->target;
  return nullptr;
}

// None and a reference without a target both succeed and clear the field. A component stands for
// the game object it sits on; another kind of object is refused.
bool FieldTraits<Ref<GameObject>>::from(const Value& v, Ref<GameObject>& out) {
  if (v.isNone()) { out = nullptr; return true; }
  if (!std::holds_alternative<ObjectRef>(v)) return false;
  Object* o = std::get<ObjectRef>(v).target;
  if (!o) { out = nullptr; return true; }
  if (auto* g = dynamic_cast<GameObject*>(o)) { out = g; return true; }
  if (auto* c = dynamic_cast<Component*>(o)) { out = c->gameObject(); return true; }
  return false;
}

// The returned entry holds only its name and C++ type; the caller fills in the rest. Registering a
// name again resets the same TypeInfo in place, so pointers to it stay valid, and the generation
// rises either way.
TypeInfo& Registry::emplace(std::string name, std::type_index t) {
  ++generation_;
  auto it = byName_.find(name);
  if (it != byName_.end()) {
    // Registering twice (a second runtime in one process) starts the type afresh.
    byType_.erase(it->second->cppType);
    *it->second = TypeInfo{};
  } else {
    it = byName_.emplace(name, std::make_unique<TypeInfo>()).first;
    // Keyed by the map's own string, since the parameter is moved from below.
    nameIndex_[it->first] = it->second.get();
  }
  TypeInfo& info = *it->second;
  info.name = std::move(name);
  info.cppType = t;
  byType_[t] = &info;
  return info;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = nameIndex_.find(name);
  return it == nameIndex_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

// typeid on a reference yields the object's dynamic type, so a derived component finds its own
// entry.
const TypeInfo* Registry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : byName_) out.push_back(t.get());
  return out;
}

namespace {
// The registered types, kept for the process: each is registered once.
struct RegistryPart {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Process;
  Registry registry;
};
}  // namespace

Registry& registry() { return rt::context().part<RegistryPart>().registry; }

void warnArgumentCount(std::string_view operation, std::size_t takes) {
  log::warning("{} takes {} arguments; a call with fewer is not made", operation, takes);
}

// True means the operation was found and called; it says nothing of what the call achieved.
bool callOperation(Component& c, std::string_view operation, const Arg& arg) {
  const TypeInfo* t = c.typeInfo();
  const OpInfo* op = t ? t->op(operation) : nullptr;
  if (!op) {
    log::warning("{} has no operation '{}'", t ? t->name : std::string(typeid(c).name()), operation);
    return false;
  }
  op->call(&c, arg);
  return true;
}

}  // namespace sw
