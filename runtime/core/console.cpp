#include "runtime/core/console.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "platform/prefs.h"
#include "platform/registry.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "runtime/core/app_services.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_manager_impl.h"
#include "runtime/core/world.h"

namespace sw::rt {

namespace {

struct Property {
  PropertyReadFn read;
  PropertyWriteFn write;
};
struct Global {
  std::function<std::optional<Value>()> read;
  std::function<bool(const Value&)> write;
};

std::map<std::string, CommandFn>& commands() {
  static std::map<std::string, CommandFn> m;
  return m;
}
std::map<std::string, Property>& properties() {
  static std::map<std::string, Property> m;
  return m;
}
std::map<std::string, Global>& globals() {
  static std::map<std::string, Global> m;
  return m;
}

GameObject* objectOf(Object* o) {
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool parseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

// Core properties every object has.
void addCoreProperties() {
  static bool done = false;
  if (done) return;
  done = true;
  auto obj = [](auto fn) {
    return [fn](Object* t) -> std::optional<Value> {
      GameObject* g = objectOf(t);
      if (!g) return std::nullopt;
      return fn(*g);
    };
  };
  Console::addProperty(
      "active", obj([](GameObject& g) { return Value(g.activeSelf()); }),
      [](Object* t, const Value& v) {
        GameObject* g = objectOf(t);
        bool b;
        if (!g || !FieldTraits<bool>::from(v, b)) return false;
        g->setActive(b);
        return true;
      });
  Console::addProperty("activeInHierarchy", obj([](GameObject& g) { return Value(g.activeInHierarchy()); }));
  Console::addProperty("name", obj([](GameObject& g) { return Value(g.name()); }));
  Console::addProperty("tag", obj([](GameObject& g) { return Value(g.tag()); }));
  Console::addProperty("childCount", obj([](GameObject& g) { return Value(g.childCount()); }));
  auto vecWrite = [](auto setter) {
    return [setter](Object* t, const Value& v) {
      GameObject* g = objectOf(t);
      Vec3 p;
      if (!g || !FieldTraits<Vec3>::from(v, p)) return false;
      setter(g->transform(), p);
      return true;
    };
  };
  Console::addProperty("position", obj([](GameObject& g) { return Value(g.transform().position()); }),
                       vecWrite([](Transform& t, Vec3 p) { t.setPosition(p); }));
  Console::addProperty("localPosition", obj([](GameObject& g) { return Value(g.transform().localPosition()); }),
                       vecWrite([](Transform& t, Vec3 p) { t.setLocalPosition(p); }));
  Console::addProperty("scale", obj([](GameObject& g) { return Value(g.transform().localScale()); }),
                       vecWrite([](Transform& t, Vec3 p) { t.setLocalScale(p); }));
  Console::addProperty("euler", obj([](GameObject& g) { return Value(g.transform().localEulerAngles()); }),
                       vecWrite([](Transform& t, Vec3 p) { t.setLocalEulerAngles(p); }));
  // `.enabled` of a component; a module may extend it for widgets on a plain object.
  Console::addProperty(
      "enabled",
      [](Object* t) -> std::optional<Value> {
        if (auto* c = dynamic_cast<Component*>(t)) return Value(c->enabled());
        return std::nullopt;
      },
      [](Object* t, const Value& v) {
        auto* c = dynamic_cast<Component*>(t);
        bool b;
        if (!c || !FieldTraits<bool>::from(v, b)) return false;
        c->setEnabled(b);
        return true;
      });
  Console::addGlobal("Scene.name", [] { return std::optional<Value>(SceneManager::activeSceneName()); });
  Console::addGlobal("Scene.buildIndex", [] { return std::optional<Value>(SceneManager::activeSceneBuildIndex()); });
  Console::addGlobal(
      "Time.timeScale", [] { return std::optional<Value>(Time::timeScale()); },
      [](const Value& v) {
        float f;
        if (!FieldTraits<float>::from(v, f)) return false;
        Time::setTimeScale(f);
        return true;
      });
  Console::addGlobal("Time.time", [] { return std::optional<Value>(Time::time()); });
  Console::addGlobal("Time.frameCount", [] { return std::optional<Value>(static_cast<int>(Time::frameCount())); });
}

std::string prefText(const PrefValue& v) {
  switch (v.type) {
    case PrefType::Int: return fmt::format("{} (int)", v.i);
    case PrefType::Float: return fmt::format("{} (float)", toString(Value(v.f)));
    case PrefType::String: return fmt::format("\"{}\" (string)", v.s);
  }
  return "?";
}

// The instance a `Type.` address names: the first created that is not being destroyed.
Component* liveInstance(World& w, const TypeInfo& t) {
  for (Component* c : w.allComponents())
    if (c && std::type_index(typeid(*c)) == t.cppType && !c->life().destroyRequested &&
        !c->gameObject()->destroyRequested())
      return c;
  return nullptr;
}

struct Resolved {
  Value value;
  const FieldInfo* field = nullptr;  // set when the address ends at a registered field
  Component* owner = nullptr;
  int index = -1;                     // list entry
  Object* propTarget = nullptr;       // set when the address ends at a property
  std::string prop;
  std::string globalName;
};

std::string valueText(const Value& v, const FieldInfo* f) {
  if (f && !f->enumNames.empty())
    if (auto* i = std::get_if<int>(&v))
      for (auto& [n, x] : f->enumNames)
        if (x == *i) return n;
  return toString(v);
}

}  // namespace

void Console::addCommand(std::string name, CommandFn fn) { commands()[std::move(name)] = std::move(fn); }
void Console::addProperty(std::string name, PropertyReadFn read, PropertyWriteFn write) {
  properties()[std::move(name)] = {std::move(read), std::move(write)};
}
void Console::addGlobal(std::string address, std::function<std::optional<Value>()> read,
                        std::function<bool(const Value&)> write) {
  globals()[std::move(address)] = {std::move(read), std::move(write)};
}

Console::Console(World& world) : world_(world) {
  addCoreProperties();
  logStart_ = logRecordCount();
}

std::vector<std::string> Console::split(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char ch = line[i];
    if (quoted) {
      if (ch == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        cur += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
        cur += '"';
      } else {
        cur += ch;
      }
    } else if (ch == '"') {
      quoted = true;
      any = true;
      cur += '"';
    } else if (ch == '#') {
      break;
    } else if (std::isspace(static_cast<unsigned char>(ch))) {
      if (any || !cur.empty()) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
    }
  }
  if (any || !cur.empty()) out.push_back(cur);
  return out;
}

Value Console::parseLiteral(const std::string& t) {
  if (t == "none") return Value{};
  if (t == "true") return true;
  if (t == "false") return false;
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  int i;
  if (parseInt(t, i)) return i;
  float f;
  if (parseFloat(t, f)) return f;
  if (!t.empty() && (t.front() == '(' || t.front() == '[')) {
    std::string inner = t.substr(1, t.size() - (t.back() == ')' || t.back() == ']' ? 2 : 1));
    std::replace(inner.begin(), inner.end(), ',', ' ');
    std::istringstream in(inner);
    std::vector<float> n;
    float x;
    while (in >> x) n.push_back(x);
    if (n.size() == 2) return Vec2{n[0], n[1]};
    if (n.size() == 3) return Vec3{n[0], n[1], n[2]};
    if (n.size() == 4) return Color{n[0], n[1], n[2], n[3]};
  }
  return t;  // a bare word: an enum name
}

namespace {

std::optional<Resolved> resolve(World& w, const std::string& address, std::string& error) {
  Resolved r;
  auto g = globals().find(address);
  if (g != globals().end()) {
    auto v = g->second.read ? g->second.read() : std::nullopt;
    if (!v) {
      error = "nothing to read";
      return std::nullopt;
    }
    r.value = *v;
    r.globalName = address;
    return r;
  }
  auto dot = address.find('.');
  if (dot == std::string::npos) {
    error = "an address is Type.Field";
    return std::nullopt;
  }
  std::string typeName = address.substr(0, dot);
  std::string rest = address.substr(dot + 1);
  const TypeInfo* type = registry().find(typeName);
  if (!type) {
    error = "no type " + typeName;
    return std::nullopt;
  }
  // Split the rest into a field (maybe with [index]) and an optional property.
  std::string first = rest, prop;
  auto d2 = rest.find('.');
  if (d2 != std::string::npos) {
    first = rest.substr(0, d2);
    prop = rest.substr(d2 + 1);
  }
  int index = -1;
  auto br = first.find('[');
  if (br != std::string::npos) {
    if (first.back() != ']' || !parseInt(first.substr(br + 1, first.size() - br - 2), index)) {
      error = "bad index in " + first;
      return std::nullopt;
    }
    first = first.substr(0, br);
  }
  const FieldInfo* f = type->field(first);
  Component* inst = nullptr;
  // Static fields need no instance; everything else is read on the live one.
  if (!type->isStatic && !(f && f->isStatic)) {
    inst = liveInstance(w, *type);
    if (!inst) {
      error = "no live instance of " + typeName;
      return std::nullopt;
    }
  }
  if (!f) {
    // `Type.active`, `Type.name`...: a property of the behaviour itself.
    if (index >= 0 || !prop.empty() || !inst || !properties().count(first)) {
      error = typeName + " has no field " + first;
      return std::nullopt;
    }
    prop = first;
    r.propTarget = inst;
  } else {
    if (f->isStatic) inst = nullptr;
    r.field = f;
    r.owner = inst;
    r.value = f->get(inst);
    if (index >= 0) {
      auto* l = std::get_if<ValueList>(&r.value);
      if (!l || index >= static_cast<int>(l->size())) {
        error = fmt::format("{}.{} has no entry {}", typeName, first, index);
        return std::nullopt;
      }
      r.index = index;
      Value e = (*l)[static_cast<std::size_t>(index)];
      r.value = e;
    }
    if (prop.empty()) return r;
    r.propTarget = refTarget(r.value);
    if (!r.propTarget) {
      error = fmt::format("{}.{} refers to nothing", typeName, first);
      return std::nullopt;
    }
  }
  auto p = properties().find(prop);
  if (p == properties().end()) {
    error = "no property ." + prop;
    return std::nullopt;
  }
  auto v = p->second.read(r.propTarget);
  if (!v) {
    error = fmt::format("{} has no .{}", address.substr(0, address.size() - prop.size() - 1), prop);
    return std::nullopt;
  }
  r.prop = prop;
  r.value = *v;
  r.field = nullptr;
  return r;
}

bool matches(const Value& actual, const FieldInfo* f, const Value& expected) {
  if (expected.isNone()) {
    if (actual.isNone()) return true;
    if (auto* r = std::get_if<ObjectRef>(&actual)) return r->target == nullptr;
    return false;
  }
  // Enum names.
  if (auto* name = std::get_if<std::string>(&expected)) {
    if (f && !f->enumNames.empty())
      if (auto* i = std::get_if<int>(&actual))
        for (auto& [n, x] : f->enumNames)
          if (x == *i) return n == *name;
    if (auto* s = std::get_if<std::string>(&actual)) return *s == *name;
    return toString(actual) == *name;
  }
  auto num = [](const Value& v, double& out) {
    if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
    if (auto* x = std::get_if<float>(&v)) { out = *x; return true; }
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    return false;
  };
  if (std::holds_alternative<bool>(expected)) {
    if (auto* b = std::get_if<bool>(&actual)) return *b == std::get<bool>(expected);
    return false;
  }
  double a, e;
  if (num(expected, e) && num(actual, a)) return std::abs(a - e) <= 1e-4;
  Vec3 av, ev;
  if (FieldTraits<Vec3>::from(expected, ev) && FieldTraits<Vec3>::from(actual, av))
    return glm::length(av - ev) <= 1e-3f;
  return toString(actual) == toString(expected);
}

}  // namespace

std::optional<Value> Console::read(const std::string& address, std::string& error) {
  auto r = resolve(world_, address, error);
  if (!r) return std::nullopt;
  return r->value;
}

bool Console::write(const std::string& address, const std::string& valueText, std::string& error) {
  Value v = parseLiteral(valueText);
  auto g = globals().find(address);
  if (g != globals().end()) {
    if (!g->second.write || !g->second.write(v)) {
      error = "cannot set " + address;
      return false;
    }
    return true;
  }
  auto r = resolve(world_, address, error);
  if (!r) return false;
  if (!r->prop.empty()) {
    auto& p = properties()[r->prop];
    if (!p.write || !p.write(r->propTarget, v)) {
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
  if (auto* s = std::get_if<std::string>(&v); s && !r->field->enumNames.empty()) {
    bool found = false;
    for (auto& [n, x] : r->field->enumNames)
      if (n == *s) {
        v = x;
        found = true;
      }
    if (!found) {
      error = *s + " is not a value of " + address;
      return false;
    }
  }
  try {
    if (r->index >= 0) {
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

CommandResult Console::execute(const std::string& line) {
  std::vector<std::string> a = split(line);
  if (a.empty()) return CommandResult::ok();
  const std::string& cmd = a[0];
  auto need = [&](std::size_t n) { return a.size() >= n + 1; };
  auto usage = [&](const char* u) { return CommandResult::unresolved(std::string("usage: ") + u); };
  std::string err;

  if (cmd == "launch") {
    if (onLaunch) onLaunch();
    else if (!world_.scenes().loadNow(0, &err)) return CommandResult::unresolved("launch: " + err);
    world_.step();
    return CommandResult::ok();
  }
  if (cmd == "scene") {
    if (!need(1)) return usage("scene NAME");
    if (world_.scenes().indexOf(a[1]) < 0) return CommandResult::unresolved("no scene " + a[1] + " in the build list");
    SceneManager::loadScene(a[1]);
    for (int i = 0; i < 600; ++i) {
      world_.step();
      if (SceneManager::activeSceneName() == a[1] && !world_.scenes().pendingAsync()) break;
    }
    if (SceneManager::activeSceneName() != a[1])
      return CommandResult::unmet("scene " + a[1] + " did not become active");
    world_.step();
    return CommandResult::ok();
  }
  if (cmd == "frames") {
    int n;
    if (!need(1) || !parseInt(a[1], n) || n < 0) return usage("frames N");
    world_.runFrames(n);
    return CommandResult::ok();
  }
  if (cmd == "wait") {
    float s;
    if (!need(1) || !parseFloat(a[1], s) || s < 0) return usage("wait SECONDS");
    world_.runSeconds(s);
    return CommandResult::ok();
  }
  if (cmd == "call") {
    if (!need(1)) return usage("call Type.Operation [ARG]");
    auto dot = a[1].find('.');
    if (dot == std::string::npos) return usage("call Type.Operation [ARG]");
    const TypeInfo* t = registry().find(a[1].substr(0, dot));
    if (!t) return CommandResult::unresolved("no type " + a[1].substr(0, dot));
    const OpInfo* op = t->op(a[1].substr(dot + 1));
    if (!op) return CommandResult::unresolved(t->name + " has no operation " + a[1].substr(dot + 1));
    Arg arg;
    if (need(2)) {
      Value v = parseLiteral(a[2]);
      if (auto* i = std::get_if<int>(&v)) arg = Arg::ofInt(*i);
      else if (auto* f = std::get_if<float>(&v)) arg = Arg::ofFloat(*f);
      else if (auto* s = std::get_if<std::string>(&v)) arg = Arg::ofString(*s);
      else if (auto* p = std::get_if<Vec3>(&v)) arg = Arg::ofVec3(*p);
      else if (auto* b = std::get_if<bool>(&v)) arg = Arg::ofInt(*b ? 1 : 0);
    }
    Component* inst = nullptr;
    if (!op->isStatic) {
      inst = liveInstance(world_, *t);
      if (!inst) return CommandResult::unresolved("no live instance of " + t->name);
    }
    op->call(inst, arg);
    return CommandResult::ok();
  }
  if (cmd == "set") {
    if (!need(2)) return usage("set ADDRESS VALUE");
    if (!write(a[1], a[2], err)) return CommandResult::unresolved("set " + a[1] + ": " + err);
    return CommandResult::ok();
  }
  if (cmd == "get") {
    if (!need(1)) return usage("get ADDRESS");
    auto r = resolve(world_, a[1], err);
    if (!r) return CommandResult::unresolved("get " + a[1] + ": " + err);
    return CommandResult::ok(a[1] + " = " + valueText(r->value, r->field));
  }
  if (cmd == "expect" && need(1) && a[1] == "pref") {
    if (!need(3)) return usage("expect pref KEY VALUE");
    std::string key = a[2].size() >= 2 && a[2].front() == '"' ? a[2].substr(1, a[2].size() - 2) : a[2];
    Value e = parseLiteral(a[3]);
    auto* backend = Prefs::backend();
    std::optional<PrefValue> v = backend ? backend->get(key) : std::nullopt;
    std::string actual = v ? prefText(*v) : "none";
    bool ok;
    if (e.isNone()) ok = !v;
    else if (!v) ok = false;
    else if (auto* i = std::get_if<int>(&e)) ok = (v->type == PrefType::Int && v->i == *i) || (v->type == PrefType::Float && std::abs(v->f - float(*i)) <= 1e-4f);
    else if (auto* f = std::get_if<float>(&e)) ok = v->type == PrefType::Float && std::abs(v->f - *f) <= 1e-4f;
    else if (auto* s = std::get_if<std::string>(&e)) ok = v->type == PrefType::String && v->s == *s;
    else ok = false;
    if (!ok) return CommandResult::unmet(fmt::format("expect pref {}: expected {}, got {}", key, a[3], actual));
    return CommandResult::ok();
  }
  if (cmd == "expect" && need(1) && a[1] == "log") {
    if (!need(3)) return usage("expect log LEVEL \"substring\"");
    LogLevel level;
    if (a[2] == "info") level = LogLevel::Info;
    else if (a[2] == "warning") level = LogLevel::Warning;
    else if (a[2] == "error") level = LogLevel::Error;
    else return usage("expect log info|warning|error \"substring\"");
    std::string sub = a[3].size() >= 2 && a[3].front() == '"' ? a[3].substr(1, a[3].size() - 2) : a[3];
    for (auto& rec : logRecordsSince(logStart_))
      if (rec.level == level && rec.message.find(sub) != std::string::npos) return CommandResult::ok();
    return CommandResult::unmet(fmt::format("expect log {} \"{}\": no such line", a[2], sub));
  }
  if (cmd == "expect") {
    if (!need(2)) return usage("expect ADDRESS VALUE");
    if (auto ext = commands().find("expect " + a[1]); ext != commands().end()) return ext->second(*this, a);
    auto r = resolve(world_, a[1], err);
    if (!r) return CommandResult::unresolved("expect " + a[1] + ": " + err);
    Value e = parseLiteral(a[2]);
    if (!matches(r->value, r->field, e))
      return CommandResult::unmet(
          fmt::format("expect {}: expected {}, got {}", a[1], a[2], valueText(r->value, r->field)));
    return CommandResult::ok();
  }
  if (cmd == "prefs") {
    if (!need(2)) return usage("prefs set|get|delete KEY [VALUE]");
    std::string key = a[2].size() >= 2 && a[2].front() == '"' ? a[2].substr(1, a[2].size() - 2) : a[2];
    if (a[1] == "set") {
      if (!need(3)) return usage("prefs set KEY VALUE");
      Value v = parseLiteral(a[3]);
      if (auto* i = std::get_if<int>(&v)) Prefs::setInt(key, *i);
      else if (auto* f = std::get_if<float>(&v)) Prefs::setFloat(key, *f);
      else if (auto* s = std::get_if<std::string>(&v)) Prefs::setString(key, *s);
      else return usage("prefs set KEY VALUE (12 int, 1.5 float, \"x\" string)");
      return CommandResult::ok();
    }
    if (a[1] == "get") {
      auto* backend = Prefs::backend();
      auto v = backend ? backend->get(key) : std::nullopt;
      return CommandResult::ok(key + " = " + (v ? prefText(*v) : std::string("none")));
    }
    if (a[1] == "delete") {
      Prefs::deleteKey(key);
      return CommandResult::ok();
    }
    return usage("prefs set|get|delete KEY [VALUE]");
  }
  if (cmd == "clock") {
    auto* app = AppServicesImpl::current();
    auto* clock = app ? dynamic_cast<ManualClock*>(&app->clock()) : nullptr;
    if (!clock) return CommandResult::unresolved("clock: the clock is the machine's and cannot be moved");
    if (need(2) && a[1] == "set") {
      auto d = DateTime::parse(a[2]);
      if (!d) return usage("clock set 2026-12-23T10:00:00");
      clock->set(*d);
      return CommandResult::ok();
    }
    float h;
    if (need(2) && a[1] == "advance" && parseFloat(a[2], h)) {
      clock->advanceHours(h);
      return CommandResult::ok();
    }
    return usage("clock set DATETIME | clock advance HOURS");
  }
  if (cmd == "network") {
    auto* app = AppServicesImpl::current();
    if (!app || !need(1) || (a[1] != "on" && a[1] != "off")) return usage("network on|off");
    app->setNetworkReachable(a[1] == "on");
    return CommandResult::ok();
  }
  auto ext = commands().find(cmd);
  if (ext != commands().end()) return ext->second(*this, a);
  return CommandResult::unresolved("unknown command " + cmd);
}

int Console::runScript(const std::string& text, const std::string& scriptName, std::string& out) {
  logStart_ = logRecordCount();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    CommandResult r = execute(line);
    if (!r.output.empty()) out += r.output + "\n";
    if (r.code != CommandResult::Ok) {
      out += fmt::format("{}:{}: {}\n", scriptName, number, r.message);
      return r.code;
    }
  }
  return 0;
}

}  // namespace sw::rt
