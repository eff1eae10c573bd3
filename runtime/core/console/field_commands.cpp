// Fields and operations of the game's types: `get`, `set`, `expect ADDRESS VALUE`, `call`.
#include <cmath>

#include <fmt/format.h>

#include "platform/registry.h"
#include "runtime/core/console.h"
#include "runtime/core/console/address.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"

namespace sw::rt {

namespace {

// A value as `get` prints it and failures show it (enum fields by name).
std::string valueText(const Value& v, const FieldInfo* f) {
  // A number that has no name in the table falls through and is printed as a number.
  if (f && !f->enumNames.empty())
    if (auto* i = std::get_if<int>(&v))
      for (auto& [n, x] : f->enumNames)
        if (x == *i) return n;
  return toString(v);
}

// The kind of the expected literal picks the rule: none, then text, then true or false, then
// numbers, then vectors, and last a comparison of the printed forms. The order matters because num
// also accepts a bool.
bool matches(const Value& actual, const FieldInfo* f, const Value& expected) {
  if (expected.isNone()) {
    if (actual.isNone()) return true;
    // An object reference that points at nothing counts as none, though the value itself holds an
    // ObjectRef.
    if (auto* r = std::get_if<ObjectRef>(&actual)) return r->target == nullptr;
    return false;
  }
  // Enum names.
  if (auto* name = std::get_if<std::string>(&expected)) {
    // The stored number is turned into its name and the names are compared. A number without a
    // name goes on to the text comparison below.
    if (f && !f->enumNames.empty())
      if (auto* i = std::get_if<int>(&actual))
        for (auto& [n, x] : f->enumNames)
          if (x == *i) return n == *name;
    if (auto* s = std::get_if<std::string>(&actual)) return *s == *name;
    return toString(actual) == *name;
  }
  // Widens to double, which holds each 32-bit int exactly; a float could not above 16777216. A
  // bool counts as 0 or 1.
  auto num = [](const Value& v, double& out) {
    if (auto* i = std::get_if<int>(&v)) { out = *i; return true; }
    if (auto* x = std::get_if<float>(&v)) { out = *x; return true; }
    if (auto* b = std::get_if<bool>(&v)) { out = *b; return true; }
    return false;
  };
  // An expected true or false needs an actual bool, so true does not match the integer 1. The
  // other way round passes: an expected 1 matches an actual true through num.
  if (std::holds_alternative<bool>(expected)) {
    if (auto* b = std::get_if<bool>(&actual)) return *b == std::get<bool>(expected);
    return false;
  }
  double a, e;
  // An expected 1.5 accepts 1.50005, which is 0.00005 away, and refuses 1.5002.
  if (num(expected, e) && num(actual, a)) return std::abs(a - e) <= 1e-4;
  Vec3 av, ev;
  // The limit is on the distance between the two points, not on each axis: being off by 0.0008 on
  // two axes gives about 0.0011 and fails.
  if (FieldTraits<Vec3>::from(expected, ev) && FieldTraits<Vec3>::from(actual, av))
    return glm::length(av - ev) <= 1e-3f;
  return toString(actual) == toString(expected);
}

CommandResult get(Console& console, const std::vector<std::string>& a) {
  std::string err;
  auto r = console_address::resolve(console.world(), a[0], err);
  if (!r) return CommandResult::unresolved("get " + a[0] + ": " + err);
  return CommandResult::ok(a[0] + " = " + valueText(r->value, r->field));
}

CommandResult set(Console& console, const std::vector<std::string>& a) {
  std::string err;
  if (!console.write(a[0], a[1], err)) return CommandResult::unresolved("set " + a[0] + ": " + err);
  return CommandResult::ok();
}

// An address that cannot be read is reported as unresolved and a value that differs as unmet,
// which keeps a bad line apart from a failed check.
CommandResult expect(Console& console, const std::vector<std::string>& a) {
  std::string err;
  auto r = console_address::resolve(console.world(), a[0], err);
  if (!r) return CommandResult::unresolved("expect " + a[0] + ": " + err);
  if (!matches(r->value, r->field, console_words::parseLiteral(a[1])))
    return CommandResult::unmet(
        fmt::format("expect {}: expected {}, got {}", a[0], a[1], valueText(r->value, r->field)));
  return CommandResult::ok();
}

const char* kindName(Arg::Kind k) {
  switch (k) {
    case Arg::Kind::None: return "nothing";
    case Arg::Kind::Int: return "an integer";
    case Arg::Kind::Float: return "a number";
    case Arg::Kind::String: return "a string";
    case Arg::Kind::Vec3: return "a vector";
  }
  return "?";
}

// Words the parameter list for the error in call: an int and a string give "2 arguments (an
// integer, a string)", while a single int gives just "an integer".
std::string takes(const std::vector<Arg::Kind>& params) {
  if (params.empty()) return "no argument";
  if (params.size() == 1 && params[0] == Arg::Kind::Vec3) return "a vector: X Y Z or (X,Y,Z)";
  std::string list;
  for (Arg::Kind k : params) list += (list.empty() ? "" : ", ") + std::string(kindName(k));
  return params.size() == 1 ? list : fmt::format("{} arguments ({})", params.size(), list);
}

// One word as an argument of `kind`, converted as a field of that type would be.
std::optional<Arg> wordArg(Arg::Kind kind, const std::string& word) {
  // The String case goes back to the word itself, because 007 would parse to the integer 7 and
  // lose its zeros.
  const Value v = console_words::parseLiteral(word);
  switch (kind) {
    // For an integer parameter true becomes 1, and 2.5 is passed on as a float argument rather
    // than cut to 2 here.
    case Arg::Kind::Int:
      if (auto* i = std::get_if<int>(&v)) return Arg::ofInt(*i);
      if (auto* b = std::get_if<bool>(&v)) return Arg::ofInt(*b ? 1 : 0);
      if (auto* f = std::get_if<float>(&v)) return Arg::ofFloat(*f);
      return std::nullopt;
    // Unlike the integer case, true and false are refused.
    case Arg::Kind::Float:
      if (auto* i = std::get_if<int>(&v)) return Arg::ofFloat(static_cast<float>(*i));
      if (auto* f = std::get_if<float>(&v)) return Arg::ofFloat(*f);
      return std::nullopt;
    case Arg::Kind::String:
      // A number or a bare word is the text as written.
      return Arg::ofString(console_words::unquote(word));
    case Arg::Kind::Vec3:
      if (auto* p = std::get_if<Vec3>(&v)) return Arg::ofVec3(*p);
      return std::nullopt;
    case Arg::Kind::None: break;
  }
  return std::nullopt;
}

// The words after `call Type.Operation` as the operation's arguments, one word each; a lone
// vector may also be written as its three numbers. Otherwise the message says what is wrong.
std::optional<std::vector<Arg>> operationArgs(const std::vector<Arg::Kind>& params,
                                              const std::vector<std::string>& words, std::string& wrong) {
  // Three words for a lone vector are settled here, since the count check below would refuse them.
  // The one-word form (1,2,3) takes the general path.
  if (params.size() == 1 && params[0] == Arg::Kind::Vec3 && words.size() == 3) {
    float x, y, z;
    if (console_words::parseFloat(words[0], x) && console_words::parseFloat(words[1], y) &&
        console_words::parseFloat(words[2], z))
      return std::vector<Arg>{Arg::ofVec3({x, y, z})};
    wrong = "X Y Z are three numbers";
    return std::nullopt;
  }
  // Must come before the loop, which indexes words by the parameter count.
  if (words.size() != params.size()) {
    wrong = fmt::format("got {} word(s)", words.size());
    return std::nullopt;
  }
  std::vector<Arg> args;
  for (std::size_t i = 0; i < params.size(); ++i) {
    auto a = wordArg(params[i], words[i]);
    if (!a) {
      wrong = fmt::format("argument {} ({}) is not {}", i + 1, words[i], kindName(params[i]));
      return std::nullopt;
    }
    args.push_back(std::move(*a));
  }
  return args;
}

// The type, the operation, the arguments and the instance are checked in that order, and the
// operation runs only when all of them hold, so a failed check leaves the game untouched.
CommandResult call(Console& console, const std::vector<std::string>& a) {
  const std::string& target = a[0];
  auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    return CommandResult::unresolved("usage: call Type.Operation [ARG...]");
  const TypeInfo* t = registry().find(target.substr(0, dot));
  if (!t) return CommandResult::unresolved("no type " + target.substr(0, dot));
  const OpInfo* op = t->op(target.substr(dot + 1));
  if (!op) return CommandResult::unresolved(t->name + " has no operation " + target.substr(dot + 1));
  const std::vector<std::string> words(a.begin() + 1, a.end());
  std::string wrong;
  auto args = operationArgs(op->params, words, wrong);
  if (!args) return CommandResult::unresolved(fmt::format("call {}: it takes {}, {}", target, takes(op->params), wrong));
  Component* inst = nullptr;
  // A static operation runs without a live component and is passed a null instance.
  if (!op->isStatic) {
    inst = console_address::liveInstance(console.world(), *t);
    if (!inst) return CommandResult::unresolved("no live instance of " + t->name);
  }
  op->callArgs(inst, *args);
  return CommandResult::ok();
}

}  // namespace

// The handlers sit in an unnamed namespace, so the preference group can have its own get and set
// in the same outer namespace.
void addFieldCommands() {
  Console::addCommand({"get", "ADDRESS", "print a field, property or global", get});
  Console::addCommand({"set", "ADDRESS VALUE", "write a field, property or global", set});
  Console::addCommand({"expect", "ADDRESS VALUE",
                       "VALUE: integer, float (within 1e-4), true/false, an enum name, \"string\", none", expect});
  Console::addCommand({"call", "Type.Operation [ARG...]",
                       "call a named operation; ARG as the operation takes it (a vector as X Y Z)", call});
}

}  // namespace sw::rt
