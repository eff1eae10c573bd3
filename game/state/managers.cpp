#include "state/managers.h"

#include "platform/behaviour.h"
#include "platform/log.h"

namespace managers {

sw::Component* find(std::string_view type) {
  const sw::TypeInfo* t = sw::registry().find(type);
  if (!t) return nullptr;
  static const sw::TypeInfo* wanted = nullptr;
  wanted = t;
  // The match function cannot capture: it compares against the type being looked for.
  sw::Component* c = sw::findFirstComponent([](const sw::Component* c) { return c->typeInfo() == wanted; }, true);
  wanted = nullptr;
  return c;
}

bool call(std::string_view type, std::string_view op, const sw::Arg& arg) {
  sw::Component* c = find(type);
  if (!c) return false;
  return sw::callOperation(*c, op, arg);
}

bool invoke(std::string_view type, std::string_view op, float delaySeconds) {
  auto* b = dynamic_cast<sw::Behaviour*>(find(type));
  if (!b) return false;
  b->invoke(op, delaySeconds);
  return true;
}

sw::GameObject* objectField(std::string_view type, std::string_view field) {
  sw::Component* c = find(type);
  if (!c) return nullptr;
  const sw::FieldInfo* f = c->typeInfo()->field(field);
  if (!f || !f->get) return nullptr;
  sw::Object* o = sw::refTarget(f->get(c));
  if (auto* g = dynamic_cast<sw::GameObject*>(o)) return g;
  if (auto* comp = dynamic_cast<sw::Component*>(o)) return comp->gameObject();
  return nullptr;
}

bool setField(std::string_view type, std::string_view field, const sw::Value& value) {
  sw::Component* c = find(type);
  if (!c) return false;
  const sw::FieldInfo* f = c->typeInfo()->field(field);
  if (!f || !f->set) {
    sw::log::warning("{} has no field {}", type, field);
    return false;
  }
  try {
    f->set(c, value);
  } catch (const std::exception&) {
    sw::log::warning("{}.{} cannot take that value", type, field);
    return false;
  }
  return true;
}

}  // namespace managers
