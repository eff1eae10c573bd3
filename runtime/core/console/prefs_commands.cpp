// The preference store: `prefs set|get|delete`, `expect pref`. They work before any scene.
#include <cmath>

#include <fmt/format.h>

#include "platform/prefs.h"
#include "platform/services.h"
#include "runtime/core/console.h"
#include "runtime/core/utf8_text.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"

namespace sw::rt {

namespace {

// The type is printed with the value because a stored int 2 and a stored float 2 are different to
// expect pref.
std::string prefText(const PrefValue& v) {
  switch (v.type) {
    case PrefType::Int: return fmt::format("{} (int)", v.i);
    case PrefType::Float: return fmt::format("{} (float)", toString(Value(v.f)));
    case PrefType::String: return fmt::format("\"{}\" (string)", v.s);
  }
  return "?";
}

// With no preference backend each key reads as absent, so get prints none instead of failing.
std::optional<PrefValue> stored(const std::string& key) {
  auto* backend = Services::prefs();
  return backend ? backend->get(key) : std::nullopt;
}

// The spelling of the value picks the stored type: 12 is an int, 12.0 a float, and "12" or a bare
// word a string. true, false, none and vectors are refused, and nothing is stored.
CommandResult set(Console&, const std::vector<std::string>& a) {
  const std::string key = console_words::unquote(a[0]);
  Value v = console_words::parseLiteral(a[1]);
  // The store's texts go into JSON reports and files, which hold UTF-8 only.
  if (auto* s = std::get_if<std::string>(&v); !isUtf8(key) || (s != nullptr && !isUtf8(*s)))
    return CommandResult::unresolved("prefs set: the key and value must be UTF-8 text");
  if (auto* i = std::get_if<int>(&v)) Prefs::setInt(key, *i);
  else if (auto* f = std::get_if<float>(&v)) Prefs::setFloat(key, *f);
  else if (auto* s = std::get_if<std::string>(&v)) Prefs::setString(key, *s);
  else return CommandResult::unresolved("usage: prefs set KEY VALUE (12 int, 1.5 float, \"x\" string)");
  return CommandResult::ok();
}

CommandResult get(Console&, const std::vector<std::string>& a) {
  const std::string key = console_words::unquote(a[0]);
  auto v = stored(key);
  // An absent key is still a success here; expect pref KEY none is the way to test for it.
  return CommandResult::ok(key + " = " + (v ? prefText(*v) : std::string("none")));
}

CommandResult remove(Console&, const std::vector<std::string>& a) {
  Prefs::deleteKey(console_words::unquote(a[0]));
  return CommandResult::ok();
}

// An expected int accepts an equal int or a float within 1e-4 of it, but an expected float accepts
// only a float. A stored float 2 matches both 2 and 2.0; a stored int 2 matches only 2.
CommandResult expectPref(Console&, const std::vector<std::string>& a) {
  const std::string key = console_words::unquote(a[0]);
  const Value e = console_words::parseLiteral(a[1]);
  auto v = stored(key);
  // The test for an absent value has to stay ahead of the typed branches, because they dereference
  // v.
  bool ok;
  if (e.isNone()) ok = !v;
  else if (!v) ok = false;
  else if (auto* i = std::get_if<int>(&e))
    ok = (v->type == PrefType::Int && v->i == *i) ||
         (v->type == PrefType::Float && std::abs(v->f - float(*i)) <= 1e-4f);
  else if (auto* f = std::get_if<float>(&e)) ok = v->type == PrefType::Float && std::abs(v->f - *f) <= 1e-4f;
  else if (auto* s = std::get_if<std::string>(&e)) ok = v->type == PrefType::String && v->s == *s;
  else ok = false;
  if (!ok)
    return CommandResult::unmet(
        fmt::format("expect pref {}: expected {}, got {}", key, a[1], v ? prefText(*v) : std::string("none")));
  return CommandResult::ok();
}

}  // namespace

void addPrefsCommands() {
  Console::addCommand({"prefs set", "KEY VALUE", "store VALUE: 12 int, 1.5 float, \"x\" string", set});
  Console::addCommand({"prefs get", "KEY", "print the stored value and its type", get});
  Console::addCommand({"prefs delete", "KEY", "delete the stored value", remove});
  Console::addCommand({"expect pref", "KEY VALUE", "the stored value; none for an absent key", expectPref});
}

}  // namespace sw::rt
