/*
 * Runs a button's click bindings and converts them to and from the values the type registry reads
 * and writes. A click first checks that the button takes taps, then copies its bindings and runs
 * them in list order; each one resolves its target, finds the component and operation, converts
 * the argument to the kind the operation declares, and calls it. A binding that cannot be resolved
 * or converted logs a warning and the next one still runs. The click hook and the counter of
 * running clicks are shared by all buttons.
 */
#include <cmath>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/log.h"
#include "platform/ui.h"
#include "runtime/core/console/enabled_property.h"
#include "runtime/ui/click_tap.h"

namespace sw {
namespace {

// The whole string must be the number: "12" gives 12, while "12px", " 12", an empty string and a
// value out of range for N give nullopt.
template <class N>
std::optional<N> parseNumber(const std::string& s) {
  N n{};
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, n);
  if (ec != std::errc() || p != end) return std::nullopt;
  return n;
}

// The binding's argument as the operation takes it; nullopt when it cannot be converted.
std::optional<Arg> toArg(const Value& v, Arg::Kind kind) {
  switch (kind) {
    case Arg::Kind::None:
      // An operation without a parameter ignores whatever argument the binding carries.
      return Arg{};
    case Arg::Kind::Int:
      if (v.isNone()) return Arg::ofInt(0);
      if (auto* i = std::get_if<int>(&v)) return Arg::ofInt(*i);
      if (auto* b = std::get_if<bool>(&v)) return Arg::ofInt(*b ? 1 : 0);
      // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2. Text is stricter, so "2.9"
      // is refused for an integer.
      if (auto* f = std::get_if<float>(&v)) return Arg::ofInt(static_cast<int>(*f));
      if (auto* s = std::get_if<std::string>(&v))
        if (auto n = parseNumber<int>(*s)) return Arg::ofInt(*n);
      return std::nullopt;
    case Arg::Kind::Float:
      if (v.isNone()) return Arg::ofFloat(0);
      if (auto* f = std::get_if<float>(&v)) return Arg::ofFloat(*f);
      if (auto* i = std::get_if<int>(&v)) return Arg::ofFloat(static_cast<float>(*i));
      if (auto* s = std::get_if<std::string>(&v))
        if (auto n = parseNumber<float>(*s)) return Arg::ofFloat(*n);
      return std::nullopt;
    case Arg::Kind::String:
      if (v.isNone()) return Arg::ofString("");
      if (auto* s = std::get_if<std::string>(&v)) return Arg::ofString(*s);
      if (std::holds_alternative<int>(v) || std::holds_alternative<float>(v) || std::holds_alternative<bool>(v))
        return Arg::ofString(toString(v));
      return std::nullopt;
    case Arg::Kind::Vec3: {
      Vec3 out{};
      if (v.isNone()) return Arg::ofVec3(out);
      if (FieldTraits<Vec3>::from(v, out)) return Arg::ofVec3(out);
      return std::nullopt;
    }
  }
  // Each case above returns, so this is reached only by a kind that is not listed.
  return std::nullopt;
}

// Any nonzero integer is true, but text must match exactly: "True" and "2" give nullopt, as do
// floats and an empty argument.
std::optional<bool> truth(const Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  if (auto* s = std::get_if<std::string>(&v)) {
    if (*s == "true" || *s == "1") return true;
    if (*s == "false" || *s == "0") return false;
  }
  return std::nullopt;
}

// The object itself is the receiver here, so no component lookup or registry operation is
// involved.
void runGameObjectBinding(const ButtonBinding& b, GameObject& target, const std::string& button) {
  if (b.operation != "SetActive") {
    log::warning("button {}: GameObject has no operation '{}'", button, b.operation);
    return;
  }
  auto on = truth(b.argument);
  if (!on) {
    log::warning("button {}: SetActive needs true or false, got {}", button, toString(b.argument));
    return;
  }
  target.setActive(*on);
}

// The first match in component order wins when several components offer the operation. Components
// without type information are skipped.
Component* findWithOperation(GameObject& target, const std::string& operation) {
  for (const auto& c : target.components()) {
    const TypeInfo* t = c->typeInfo();
    if (t && t->op(operation)) return c.get();
  }
  return nullptr;
}

// The target is resolved when the binding runs, not when the click starts, because an earlier
// binding of the same click may have changed the scene.
void runBinding(const ButtonBinding& b, const std::string& button) {
  GameObject* target = b.target.get();
  if (!target) {
    log::warning("button {}: binding {}.{} has no target{}", button, b.component, b.operation,
                 b.target.dangling() ? " (destroyed)" : "");
    return;
  }
  if (b.component == "GameObject") {
    runGameObjectBinding(b, *target, button);
    return;
  }
  // An empty component name means any component that has the operation.
  Component* c = b.component.empty() ? findWithOperation(*target, b.operation) : target->getComponent(b.component);
  if (!c) {
    log::warning("button {}: {} has no {} for operation '{}'", button, target->path(),
                 b.component.empty() ? std::string("component") : b.component, b.operation);
    return;
  }
  const TypeInfo* type = c->typeInfo();
  const OpInfo* op = type ? type->op(b.operation) : nullptr;
  if (!op) {
    callOperation(*c, b.operation);  // logs the missing operation
    return;
  }
  // Conversion comes before the call, so a misfit calls nothing: for an integer operation "3"
  // passes 3, but "3.5" only logs.
  auto arg = toArg(b.argument, op->argKind);
  if (!arg) {
    log::warning("button {}: argument {} does not fit {}.{}", button, toString(b.argument), type->name, b.operation);
    return;
  }
  callOperation(*c, b.operation, *arg);
}

// The argument is left out when it is none, giving three elements instead of four;
// bindingFromValue accepts both lengths.
Value bindingToValue(const ButtonBinding& b) {
  ValueList l{Value{ObjectRef{b.target.get()}}, Value{b.component}, Value{b.operation}};
  if (!b.argument.isNone()) l.push_back(b.argument);
  return l;
}

// Fills a local binding first, so `out` is unchanged on failure. An empty component name is
// accepted, an empty operation is not.
bool bindingFromValue(const Value& v, ButtonBinding& out) {
  auto* l = std::get_if<ValueList>(&v);
  if (!l || l->size() < 3 || l->size() > 4) return false;
  ButtonBinding b;
  if (!FieldTraits<Ref<GameObject>>::from((*l)[0], b.target)) return false;
  if (!FieldTraits<std::string>::from((*l)[1], b.component)) return false;
  if (!FieldTraits<std::string>::from((*l)[2], b.operation) || b.operation.empty()) return false;
  if (l->size() == 4) b.argument = (*l)[3];
  out = std::move(b);
  return true;
}

}  // namespace

// Uses the world scale, so a parent shrunk to 0 disables the button too. Either x or y is enough,
// z does not count, and the absolute value keeps mirrored buttons (scale -1) working.
bool Button::shrunkAway(const GameObject& o) {
  constexpr float kNothing = 1e-4f;
  const Vec3 scale = o.transform().lossyScale();
  return std::abs(scale.x) < kNothing || std::abs(scale.y) < kNothing;
}

bool Button::takesTaps() const { return isActiveAndEnabled() && interactable_ && !shrunkAway(*gameObject()); }

namespace {
// A function-local static is built on first use, so the hook can be set before this file's other
// globals are initialized.
std::function<void(const GameObject&)>& clickTap() {
  static std::function<void(const GameObject&)> tap;
  return tap;
}
int clicksRunning = 0;  // taps whose bindings are running (game thread)
}  // namespace

// Replaces the previous hook; an empty function turns it off, since click() tests it before
// calling.
void rt::setClickTap(std::function<void(const GameObject& button)> tap) { clickTap() = std::move(tap); }

// True means the tap was accepted, even if every binding failed with a warning.
bool Button::click() {
  if (!takesTaps()) return false;
  // A binding may change this button's bindings (or destroy it at the end of the frame).
  const std::vector<ButtonBinding> run = bindings_;
  // Taken before the bindings run, so warnings keep naming the button as it was when clicked, even
  // if a binding renames or moves it.
  const std::string path = gameObject()->path();
  // Only the outermost click reports: when a binding of button A clicks button B, the count is
  // already 1 and the hook hears of A alone.
  if (clicksRunning == 0 && clickTap()) clickTap()(*gameObject());
  // The destructor lowers the count even when a binding throws; otherwise later clicks would no
  // longer reach the hook.
  struct Running {
    Running() { ++clicksRunning; }
    ~Running() { --clicksRunning; }
  } running;
  for (const auto& b : run) runBinding(b, path);
  return true;
}

void Button::describe(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable_);
  rt::addEnabledProperty(t);
  t.property<Value>(
      "onClick",
      [](Button& b) {
        ValueList l;
        for (const auto& x : b.bindings_) l.push_back(bindingToValue(x));
        return Value{l};
      },
      [](Button& b, Value v) {
        auto* l = std::get_if<ValueList>(&v);
        if (!l) throw std::invalid_argument("onClick is a list of bindings");
        // Collected aside and swapped in at the end, so one malformed entry throws and leaves the
        // old bindings as they were.
        std::vector<ButtonBinding> out;
        for (const auto& e : *l) {
          ButtonBinding x;
          if (!bindingFromValue(e, x)) throw std::invalid_argument("a binding is [target, type, operation, argument]");
          out.push_back(std::move(x));
        }
        b.bindings_ = std::move(out);
      });
  // The parallel-list form: each list writes one column.
  auto grow = [](Button& b, std::size_t n) {
    // Never shrinks, so the columns can arrive in any order and a short list leaves the later rows
    // alone. Two targets followed by three operations give three bindings, the third without a
    // target until one is set.
    if (b.bindings_.size() < n) b.bindings_.resize(n);
  };
  t.property<std::vector<Ref<GameObject>>>(
      "onClickTarget",
      [](Button& b) {
        std::vector<Ref<GameObject>> out;
        for (const auto& x : b.bindings_) out.push_back(x.target);
        return out;
      },
      [grow](Button& b, std::vector<Ref<GameObject>> v) {
        grow(b, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b.bindings_[i].target = v[i];
      });
  t.property<std::vector<std::string>>(
      "onClickComponent",
      [](Button& b) {
        std::vector<std::string> out;
        for (const auto& x : b.bindings_) out.push_back(x.component);
        return out;
      },
      [grow](Button& b, std::vector<std::string> v) {
        grow(b, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b.bindings_[i].component = std::move(v[i]);
      });
  // An empty operation name is accepted here, unlike in onClick, because a row may have been
  // created by another column first.
  t.property<std::vector<std::string>>(
      "onClickOperation",
      [](Button& b) {
        std::vector<std::string> out;
        for (const auto& x : b.bindings_) out.push_back(x.operation);
        return out;
      },
      [grow](Button& b, std::vector<std::string> v) {
        grow(b, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b.bindings_[i].operation = std::move(v[i]);
      });
  // Arguments are stored unconverted; the operation's kind is consulted only on a click, where
  // none becomes 0, empty text or a zero vector.
  t.property<std::vector<Value>>(
      "onClickArgument",
      [](Button& b) {
        std::vector<Value> out;
        for (const auto& x : b.bindings_) out.push_back(x.argument);
        return out;
      },
      [grow](Button& b, std::vector<Value> v) {
        grow(b, v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b.bindings_[i].argument = std::move(v[i]);
      });
}

}  // namespace sw
