#include "runtime/tween/tween_system.h"

#include <cmath>
#include <string_view>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "runtime/tween/easing.h"

namespace sw::rt {
namespace {

TweenSystem* g_instance = nullptr;

// Progress this close to the end counts as the end: 60 frames of 1/60 s add up to 0.9999997 s
// in float, and a one-second tween must still end on its 60th frame.
constexpr float kEndTolerance = 1e-5f;

bool isValue(TweenKind k) { return k == TweenKind::Value1 || k == TweenKind::Value2 || k == TweenKind::Value3; }

// Tweens that write the same property of an object; the newer one wins.
int conflictGroup(TweenKind k) {
  switch (k) {
    case TweenKind::Position:
    case TweenKind::LocalPosition: return 1;
    case TweenKind::Scale: return 2;
    case TweenKind::Rotation: return 3;
    default: return 0;
  }
}

std::uint64_t nameKey(std::string_view name, Handle target) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  h ^= (std::uint64_t{target.slot} << 32 | target.generation) * 0x9e3779b97f4a7c15ull;
  return h == 0 ? 1 : h;
}

float wrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

bool argFits(Arg::Kind wanted, TweenKind kind) {
  switch (wanted) {
    case Arg::Kind::None: return true;
    case Arg::Kind::Int:
    case Arg::Kind::Float: return kind == TweenKind::Value1;
    case Arg::Kind::Vec3: return kind != TweenKind::Value1;
    case Arg::Kind::String: return false;
  }
  return false;
}

const char* argName(Arg::Kind k) {
  switch (k) {
    case Arg::Kind::None: return "nothing";
    case Arg::Kind::Int: return "an int";
    case Arg::Kind::Float: return "a float";
    case Arg::Kind::String: return "a string";
    case Arg::Kind::Vec3: return "a vector";
  }
  return "?";
}

}  // namespace

TweenSystem::TweenSystem() { g_instance = this; }

TweenSystem::~TweenSystem() {
  if (g_instance == this) g_instance = nullptr;
}

TweenSystem* TweenSystem::instance() { return g_instance; }

void TweenSystem::reserve(std::size_t tweens) {
  records_.reserve(tweens);
  slots_.reserve(tweens);
  callbacks_.reserve(tweens);
  freeSlots_.reserve(tweens);
}

std::uint32_t TweenSystem::allocSlot() {
  if (!freeSlots_.empty()) {
    std::uint32_t s = freeSlots_.back();
    freeSlots_.pop_back();
    return s;
  }
  slots_.emplace_back();
  callbacks_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TweenSystem::linkOwner(std::uint32_t slot, Handle owner) {
  if (owner.slot >= ownerHead_.size()) ownerHead_.resize(std::size_t{owner.slot} + 1, kNone);
  std::uint32_t& head = ownerHead_[owner.slot];
  slots_[slot].prev = kNone;
  slots_[slot].next = head;
  if (head != kNone) slots_[head].prev = slot;
  head = slot;
}

void TweenSystem::unlinkOwner(std::uint32_t slot, Handle owner) {
  Slot& s = slots_[slot];
  if (s.prev != kNone) slots_[s.prev].next = s.next;
  else ownerHead_[owner.slot] = s.next;
  if (s.next != kNone) slots_[s.next].prev = s.prev;
  s.prev = s.next = kNone;
}

void TweenSystem::kill(std::size_t index) {
  Record& r = records_[index];
  if (r.state == State::Dead) return;
  r.state = State::Dead;
  unlinkOwner(r.slot, r.owner);
  --live_;
  ++dead_;
}

void TweenSystem::compact() {
  std::size_t w = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.state == State::Dead) {
      Slot& s = slots_[r.slot];
      s.dense = kNone;
      if (++s.generation == 0) s.generation = 1;
      freeSlots_.push_back(r.slot);
      continue;
    }
    if (w != i) {
      records_[w] = r;
      slots_[r.slot].dense = static_cast<std::uint32_t>(w);
    }
    ++w;
  }
  records_.resize(w);
  dead_ = 0;
}

TweenId TweenSystem::start(GameObject& owner, const TweenSpec& spec, const TweenParams& p) {
  Record r;
  r.kind = spec.kind;
  r.axes = spec.axes;
  r.from = spec.from;
  r.to = spec.to;
  r.fromGiven = spec.fromGiven;
  r.owner = owner.handle();
  r.object = &owner;
  r.order = nextOrder_++;

  float seconds = spec.seconds;
  if (!std::isfinite(seconds)) {
    log::warning("tween on '{}': duration {} is not a number of seconds; taking 0", owner.name(), seconds);
    seconds = 0;
  }
  r.duration = seconds > 0 ? seconds : 0;
  r.invDuration = seconds > 0 ? 1.f / seconds : 0;
  float delay = std::isfinite(p.delay) && p.delay > 0 ? p.delay : 0;
  r.elapsed = -delay;

  int ease = static_cast<int>(p.ease);
  if (ease < 0 || ease >= kEaseCount) {
    log::warning("tween on '{}': unknown easing curve {}; running it linear", owner.name(), ease);
    ease = static_cast<int>(Ease::Linear);
  }
  r.ease = static_cast<std::uint8_t>(ease);
  int loop = static_cast<int>(p.loop);
  if (loop < 0 || loop > 2) {
    log::warning("tween on '{}': unknown loop mode {}; not looping", owner.name(), loop);
    loop = 0;
  }
  r.loop = static_cast<std::uint8_t>(loop);
  r.cyclesLeft = p.loopCount > 0 ? p.loopCount : 0;

  const std::uint32_t slot = allocSlot();
  r.slot = slot;

  if (!p.onUpdate.empty() || !p.onComplete.empty()) {
    GameObject& target = p.callbackTarget ? *p.callbackTarget : owner;
    Callbacks& cb = callbacks_[slot];
    cb.target = target.handle();
    cb.updateCount = cb.completeCount = 0;
    if (!p.onUpdate.empty()) bind(cb, target, p.onUpdate, false, r.kind);
    if (!p.onComplete.empty()) bind(cb, target, p.onComplete, true, r.kind);
    r.hasCallbacks = true;
    if (isValue(r.kind) && !p.onUpdate.empty()) r.conflictKey = nameKey(p.onUpdate, cb.target);
  }

  slots_[slot].dense = static_cast<std::uint32_t>(records_.size());
  records_.push_back(r);
  linkOwner(slot, r.owner);
  ++live_;

  if (spec.applyFrom) {
    Record& added = records_.back();
    added.current = added.from;
    write(added, added.from);
    takeOver(records_.size() - 1);
  }
  return TweenId{slot, slots_[slot].generation};
}

void TweenSystem::bind(Callbacks& cb, GameObject& target, std::string_view name, bool complete, TweenKind kind) {
  std::array<Binding, kMaxBindings>& out = complete ? cb.complete : cb.update;
  std::uint8_t& n = complete ? cb.completeCount : cb.updateCount;
  bool found = false;
  for (const auto& c : target.components()) {
    const TypeInfo* type = c->typeInfo();
    const OpInfo* op = type ? type->op(name) : nullptr;
    if (!op) continue;
    found = true;
    if (!complete && !argFits(op->argKind, kind)) {
      log::warning("tween on '{}': {}.{} takes {}, the tween sends {}; not calling it", target.name(), type->name,
                   name, argName(op->argKind), kind == TweenKind::Value1 ? "a float" : "a vector");
      continue;
    }
    if (n == kMaxBindings) {
      log::warning("tween on '{}': more than {} components have '{}'; calling the first {}", target.name(),
                   kMaxBindings, name, kMaxBindings);
      break;
    }
    out[n++] = Binding{c->handle(), c.get(), op};
  }
  if (!found) log::warning("tween callback '{}': no component of '{}' has that operation", name, target.name());
}

Vec3 TweenSystem::read(const Record& r) const {
  const Transform& t = r.object->transform();
  switch (r.kind) {
    case TweenKind::Position: return t.position();
    case TweenKind::LocalPosition: return t.localPosition();
    case TweenKind::Scale: return t.localScale();
    case TweenKind::Rotation: return t.localEulerAngles();
    default: return r.from;
  }
}

void TweenSystem::write(Record& r, Vec3 v) {
  switch (r.kind) {
    case TweenKind::Position: r.object->transform().setPosition(v); break;
    case TweenKind::LocalPosition: r.object->transform().setLocalPosition(v); break;
    case TweenKind::Scale:
      if (r.axes != 7) {
        Vec3 s = r.object->transform().localScale();
        if (r.axes & 1) s.x = v.x;
        if (r.axes & 2) s.y = v.y;
        if (r.axes & 4) s.z = v.z;
        v = s;
      }
      r.object->transform().setLocalScale(v);
      r.current = v;
      break;
    case TweenKind::Rotation: r.object->transform().setLocalEulerAngles(v); break;
    default: break;
  }
}

void TweenSystem::begin(std::size_t index) {
  Record& r = records_[index];
  if (!r.fromGiven) {
    const Vec3 now = read(r);
    // Axes the tween does not write keep the object's value in both ends.
    for (int a = 0; a < 3; ++a) {
      r.from[a] = now[a];
      if (!(r.axes & (1 << a))) r.to[a] = now[a];
    }
  }
  if (r.kind == TweenKind::Rotation)
    for (int a = 0; a < 3; ++a) r.to[a] = r.from[a] + wrapDegrees(r.to[a] - r.from[a]);
  r.state = State::Running;
  if (!r.tookOver) takeOver(index);
}

void TweenSystem::takeOver(std::size_t index) {
  Record& r = records_[index];
  r.tookOver = true;
  const int group = conflictGroup(r.kind);
  if (group == 0 && r.conflictKey == 0) return;
  std::uint32_t s = ownerHead_[r.owner.slot];
  while (s != kNone) {
    const std::uint32_t next = slots_[s].next;
    const std::uint32_t d = slots_[s].dense;
    Record& o = records_[d];
    if (d != index && o.owner == r.owner && o.order < r.order && conflictGroup(o.kind) == group &&
        o.conflictKey == r.conflictKey) {
      o.axes &= static_cast<std::uint8_t>(~r.axes);
      if (o.axes == 0) kill(d);
    }
    s = next;
  }
}

void TweenSystem::animate(float scaledDt, float /*unscaledDt*/) {
  const std::size_t n = records_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Record& r = records_[i];
    if (r.state == State::Dead) continue;
    if (!isAlive(r.owner)) {
      kill(i);
      continue;
    }
    if (r.state == State::Running) {
      // Held by time scale 0: the value has not changed, so nothing is written or sent.
      if (scaledDt == 0) continue;
      r.elapsed += scaledDt;
    } else {
      r.elapsed += scaledDt;
      if (r.elapsed < 0) continue;
      begin(i);
    }
    stepRecord(i);
  }
  if (dead_ > 0) compact();
}

void TweenSystem::stepRecord(std::size_t index) {
  Record& r = records_[index];
  float t = 1;
  bool done = false;
  if (r.invDuration == 0) {
    done = true;
  } else {
    float u = r.elapsed * r.invDuration;
    switch (r.loop) {
      case 0:
        if (u >= 1.f - kEndTolerance) done = true;
        else t = u;
        break;
      case 1:
      default: {
        // A cycle lasts one pass (Loop) or there and back (PingPong). Whole cycles are taken off
        // `elapsed`, which may leave it a hair below 0: the curve clamps that to the start.
        const float cycle = r.loop == 1 ? 1.f : 2.f;
        if (u >= cycle * (1.f - kEndTolerance)) {
          const float k = std::floor(u / cycle + kEndTolerance);
          r.elapsed -= k * cycle * r.duration;
          if (r.cyclesLeft > 0 && (r.cyclesLeft -= static_cast<std::int32_t>(k)) <= 0) {
            done = true;
            t = r.loop == 1 ? 1.f : 0.f;
            break;
          }
          u = r.elapsed * r.invDuration;
        }
        t = u < 1.f ? u : 2.f - u;
        break;
      }
    }
  }
  const float e = ease(r.ease, t);
  // from (1 - e) + to e is exactly `from` at e = 0 and exactly `to` at e = 1.
  const Vec3 v = r.from * (1.f - e) + r.to * e;
  r.current = v;
  if (r.kind > TweenKind::Value3) write(r, v);
  if (r.hasCallbacks) {
    if (!fire(index, false)) return;
    if (done && !fire(index, true)) return;
  }
  if (done) kill(index);
}

bool TweenSystem::fire(std::size_t index, bool complete) {
  const std::uint32_t slot = records_[index].slot;
  const Handle target = callbacks_[slot].target;
  if (!isAlive(target) || !isAlive(records_[index].owner)) {
    kill(index);
    return false;
  }
  Arg arg;
  if (!complete) {
    const Vec3 v = records_[index].current;
    arg = records_[index].kind == TweenKind::Value1 ? Arg::ofFloat(v.x) : Arg::ofVec3(v);
  }
  const int n = complete ? callbacks_[slot].completeCount : callbacks_[slot].updateCount;
  for (int b = 0; b < n; ++b) {
    // Copied: the callback may start tweens and so grow the tables.
    const Binding bd = complete ? callbacks_[slot].complete[b] : callbacks_[slot].update[b];
    if (!isAlive(bd.component)) continue;
    bd.op->call(bd.target, arg);
    if (records_[index].state == State::Dead) return false;
    if (!isAlive(target) || !isAlive(records_[index].owner)) {
      kill(index);
      return false;
    }
  }
  return true;
}

void TweenSystem::stop(TweenId id) {
  if (!isActive(id)) return;
  kill(slots_[id.slot].dense);
}

void TweenSystem::stopAll(const GameObject& owner) {
  const Handle h = owner.handle();
  if (h.slot >= ownerHead_.size()) return;
  std::uint32_t s = ownerHead_[h.slot];
  while (s != kNone) {
    const std::uint32_t next = slots_[s].next;
    const std::uint32_t d = slots_[s].dense;
    if (records_[d].owner == h) kill(d);
    s = next;
  }
}

bool TweenSystem::isActive(TweenId id) const {
  if (!id || id.slot >= slots_.size()) return false;
  const Slot& s = slots_[id.slot];
  return s.generation == id.generation && s.dense != kNone && records_[s.dense].state != State::Dead;
}

bool TweenSystem::isTweening(const GameObject& owner) const {
  const Handle h = owner.handle();
  if (h.slot >= ownerHead_.size()) return false;
  for (std::uint32_t s = ownerHead_[h.slot]; s != kNone; s = slots_[s].next)
    if (records_[slots_[s].dense].owner == h) return true;
  return false;
}

std::optional<Vec3> TweenSystem::currentValue(TweenId id) const {
  if (!isActive(id)) return std::nullopt;
  return records_[slots_[id.slot].dense].current;
}

}  // namespace sw::rt
