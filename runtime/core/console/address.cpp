/*
 * Turns the text of an address into a value to read or a place to write. Text that starts with a
 * slash goes to the object path branch; other text is tried as a global first, then split by parse
 * and looked up by lookUp on a live component. For anything but a global, write resolves the
 * address the same way, and the Resolved it gets back decides whether a property, a field or a
 * list entry is set. The tables sit in a part of the engine context and must be filled before an
 * address can use them. Failures return an empty result or false, with the reason in error.
 */
#include "runtime/core/console/address.h"

#include <map>
#include <typeindex>

#include <fmt/format.h>

#include "runtime/core/console/words.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/lifecycle_access.h"
#include "runtime/core/world.h"

namespace sw::rt::console_address {

namespace {

// The addresses the console reads and writes, registered once for the process.
struct AddressTables {
  static constexpr PartLifetime kLifetime = PartLifetime::Process;
  std::map<std::string, Property> properties;
  std::map<std::string, Global> globals;
};
std::map<std::string, Property>& properties() { return context().part<AddressTables>().properties; }
std::map<std::string, Global>& globals() { return context().part<AddressTables>().globals; }

// Not being destroyed: neither the component nor its object nor any parent of it (a destroy
// takes the children along at the end of the frame).
bool isLive(Component& c) {
  if (rt::life(c).destroyRequested) return false;
  for (const GameObject* o = c.gameObject(); o; o = o->parent())
    if (o->destroyRequested()) return false;
  return true;
}

// Reads the property at the end of an address on `target`.
std::optional<Resolved> readProperty(Resolved r, Object* target, const std::string& prop, const std::string& owner,
                                     std::string& error) {
  const Property* p = property(prop);
  if (!p) {
    error = "no property ." + prop;
    return std::nullopt;
  }
  // A property with no reader and a reader that gives nothing for this target end the same way:
  // the name is known, but this target does not have it.
  auto v = p->read ? p->read(target) : std::nullopt;
  if (!v) {
    error = fmt::format("{} has no .{}", owner, prop);
    return std::nullopt;
  }
  r.propTarget = target;
  r.prop = prop;
  r.value = *v;
  // lookUp may pass in the field that led to the target. It is cleared so that get and expect do
  // not show the property's value by that field's enum names.
  r.field = nullptr;
  return r;
}

}  // namespace

void addProperty(std::string name, Property p) { properties()[std::move(name)] = std::move(p); }
void addGlobal(std::string address, Global g) { globals()[std::move(address)] = std::move(g); }
// The pointer goes into a map node, so it stays valid while other names are added; registering the
// same name again changes the Property it points at.
const Property* property(const std::string& name) {
  auto it = properties().find(name);
  return it == properties().end() ? nullptr : &it->second;
}
const Global* global(const std::string& address) {
  auto it = globals().find(address);
  return it == globals().end() ? nullptr : &it->second;
}

// Hud.rows[3].text gives type Hud, name rows, index 3 and property text. Only the form is checked
// here, not whether any of these exist.
std::optional<Address> parse(const std::string& text, std::string& error) {
  auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    error = "an address is Type.Field";
    return std::nullopt;
  }
  Address a;
  a.type = text.substr(0, dot);
  std::string rest = text.substr(dot + 1);
  // Only the second dot splits, so in A.b.c.d the property is c.d.
  if (auto d2 = rest.find('.'); d2 != std::string::npos) {
    a.property = rest.substr(d2 + 1);
    rest = rest.substr(0, d2);
    if (a.property.empty()) {
      error = "no property after " + rest + ".";
      return std::nullopt;
    }
  }
  if (auto br = rest.find('['); br != std::string::npos) {
    // For rows[3] the bracket is at 4 and the size is 7, so 7 - 4 - 2 = 1 character is parsed.
    // Empty brackets give an empty word, which parseInt refuses.
    if (rest.back() != ']' || !console_words::parseInt(rest.substr(br + 1, rest.size() - br - 2), a.index) ||
        a.index < 0) {
      error = "bad index in " + rest;
      return std::nullopt;
    }
    rest = rest.substr(0, br);
  }
  a.name = rest;
  return a;
}

Component* liveInstance(World& w, const TypeInfo& t) {
  Component* firstCreated = nullptr;
  for (Component* c : w.allComponents()) {
    if (!c) continue;
    const Component& ref = *c;
    // The match is on the exact dynamic type, so a component of a class derived from t is passed
    // over.
    if (std::type_index(typeid(ref)) != t.cppType || !isLive(*c)) continue;
    if (c->gameObject()->activeInHierarchy()) return c;
    if (!firstCreated) firstCreated = c;
  }
  return firstCreated;
}

// Narrows r.value step by step: the field's value, then the list entry, then the property of the
// object that value refers to.
std::optional<Resolved> lookUp(World& w, const Address& a, std::string& error) {
  const TypeInfo* type = registry().find(a.type);
  if (!type) {
    error = "no type " + a.type;
    return std::nullopt;
  }
  const FieldInfo* f = type->field(a.name);
  Component* inst = nullptr;
  // Static fields need no instance; everything else is read on the live one.
  if (!type->isStatic && !(f && f->isStatic)) {
    inst = liveInstance(w, *type);
    if (!inst) {
      error = "no live instance of " + a.type;
      return std::nullopt;
    }
  }
  Resolved r;
  if (!f) {
    // `Type.active`, `Type.name`...: a property of the behaviour itself.
    if (a.index >= 0 || !a.property.empty() || !inst || !property(a.name)) {
      error = a.type + " has no field " + a.name;
      return std::nullopt;
    }
    return readProperty(r, inst, a.name, a.type, error);
  }
  r.field = f;
  r.owner = f->isStatic ? nullptr : inst;
  // A static field is read with a null owner, so its getter must not use the instance.
  r.value = f->get(r.owner);
  if (a.index >= 0) {
    auto* l = std::get_if<ValueList>(&r.value);
    if (!l || a.index >= static_cast<int>(l->size())) {
      error = fmt::format("{}.{} has no entry {}", a.type, a.name, a.index);
      return std::nullopt;
    }
    r.index = a.index;
    // The entry lives inside the list held by r.value, so it is copied out before the assignment
    // destroys that list.
    Value entry = (*l)[static_cast<std::size_t>(a.index)];
    r.value = std::move(entry);
  }
  if (a.property.empty()) return r;
  Object* target = refTarget(r.value);
  const std::string owner = a.type + "." + a.name + (a.index >= 0 ? fmt::format("[{}]", a.index) : "");
  if (!target) {
    error = owner + " refers to nothing";
    return std::nullopt;
  }
  return readProperty(r, target, a.property, owner, error);
}

namespace {

// `/Path/To/Object.property`: a property of the object at that path (the last dot after the last
// slash starts the property, so object names may hold dots).
std::optional<Resolved> resolvePath(const std::string& text, std::string& error) {
  // In /Root/v1.2/Btn.text the last slash is at 10 and the last dot at 14, so the path is
  // /Root/v1.2/Btn and the property is text.
  const std::size_t slash = text.rfind('/');
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot < slash || dot + 1 == text.size() || dot == slash + 1) {
    error = "a path address is /Path/To/Object.property";
    return std::nullopt;
  }
  const std::string path = text.substr(0, dot);
  GameObject* object = GameObject::findPath(path);
  if (!object || object->destroyRequested()) {
    error = "no object " + path;
    return std::nullopt;
  }
  return readProperty(Resolved{}, object, text.substr(dot + 1), path, error);
}

}  // namespace

std::optional<Resolved> resolve(World& w, const std::string& text, std::string& error) {
  if (!text.empty() && text.front() == '/') return resolvePath(text, error);
  // Tried on the whole text before parse splits it, so a global wins over a type and field spelled
  // the same.
  if (const Global* g = global(text)) {
    auto v = g->read ? g->read() : std::nullopt;
    if (!v) {
      error = "nothing to read";
      return std::nullopt;
    }
    Resolved r;
    r.value = *v;
    r.globalName = text;
    return r;
  }
  auto a = parse(text, error);
  if (!a) return std::nullopt;
  return lookUp(w, *a, error);
}

bool write(World& w, const std::string& address, const std::string& valueText, std::string& error) {
  Value v = console_words::parseLiteral(valueText);
  // Handled before resolve, so setting a global does not call its reader.
  if (const Global* g = global(address)) {
    if (!g->write || !g->write(v)) {
      error = "cannot set " + address;
      return false;
    }
    return true;
  }
  // Resolving also reads the current value, so a write needs a readable address, and a list index
  // must be in range.
  auto r = resolve(w, address, error);
  if (!r) return false;
  if (!r->prop.empty()) {
    const Property* p = property(r->prop);
    if (!p || !p->write || !p->write(r->propTarget, v)) {
      error = "cannot set ." + r->prop + " to " + valueText;
      return false;
    }
    return true;
  }
  if (!r->field || !r->field->set) {
    error = address + " cannot be set";
    return false;
  }
  // Enum names become their numbers.
  // `v` holds the name being compared, so it is replaced only after the search.
  if (auto* s = std::get_if<std::string>(&v); s && !r->field->enumNames.empty()) {
    // A pointer rather than a number, because 0 can be a valid enum value and null must mean that
    // no name matched.
    const int* number = nullptr;
    for (auto& [n, x] : r->field->enumNames)
      if (n == *s) {
        number = &x;
        break;
      }
    if (!number) {
      error = *s + " is not a value of " + address;
      return false;
    }
    v = *number;
  }
  try {
    if (r->index >= 0) {
      // A list is set as a whole: a copy is read, one entry is replaced and the full list goes to
      // the setter. Changing entry 1 of three hands over all three.
      Value whole = r->field->get(r->owner);
      std::get<ValueList>(whole)[static_cast<std::size_t>(r->index)] = v;
      r->field->set(r->owner, whole);
    } else {
      r->field->set(r->owner, v);
    }
  } catch (const std::exception&) {
    error = "cannot set " + address + " to " + valueText;
    return false;
  }
  return true;
}

}  // namespace sw::rt::console_address
