#include "runtime/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/scene.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/object_table.h"
#include "runtime/core/world.h"
#include "runtime/tween/easing.h"

namespace sw::rt {
namespace {

// Progress this close to the end counts as the end: 60 frames of 1/60 s add up to 0.9999997 s
// in float, and a one-second tween must still end on its 60th frame.
constexpr float kEndTolerance = 1e-5f;

// Value tweens without callbacks have their owner checked when (frame & kSweepMask) == 0 and some
// object was destroyed since their last check.
constexpr std::uint32_t kSweepMask = 15;

// Progress from which a step must handle the end of a pass: one pass, or there and back.
// By loop mode: None, Loop, PingPong.
constexpr float kPassLimit[3] = {1.f - kEndTolerance, 1.f - kEndTolerance, 2.f * (1.f - kEndTolerance)};

bool isValue(TweenKind k) { return k == TweenKind::Value1 || k == TweenKind::Value2 || k == TweenKind::Value3; }

// Tweens that write the same property of an object; the newer one wins.
int conflictGroup(TweenKind k) {
  // Position and local position share a group because both move the same transform. Value tweens
  // get 0 and are matched by conflictKey instead.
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
  // 0 is reserved in conflictKey for tweens that never conflict, so a hash of 0 is moved to 1.
  return h == 0 ? 1 : h;
}

float wrapDegrees(float d) {
  // Brings an angle difference into -180..180, the shorter way round: 340 becomes -20, and -190
  // becomes 170.
  d = std::fmod(d, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

bool argFits(Arg::Kind wanted, TweenKind kind) {
  // An operation without a parameter accepts every tween, a number needs a one-component tween,
  // and a vector needs one of the other kinds. Strings never fit.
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

TweenSystem::TweenSystem() {
  context().tween = this;
  // Room for a level's tweens and for owners among its objects, so that starting a tween in
  // play takes no heap memory.
  reserve(kReservedTweens);
  ownerHead_.reserve(kReservedOwners);
}

TweenSystem::~TweenSystem() {
  if (context().tween == this) context().tween = nullptr;
}

TweenSystem* TweenSystem::instance() { return context().tween; }

void TweenSystem::reserve(std::size_t tweens) {
  hot_.reserve(tweens);
  yz_.reserve(tweens);
  cold_.reserve(tweens);
  slots_.reserve(tweens);
  callbacks_.reserve(tweens);
  freeSlots_.reserve(tweens);
}

std::uint32_t TweenSystem::allocSlot() {
  // Reuses the slot freed last. Otherwise slots_ and callbacks_ grow together, because both are
  // indexed by the same slot number.
  if (!freeSlots_.empty()) {
    std::uint32_t s = freeSlots_.back();
    freeSlots_.pop_back();
    return s;
  }
  slots_.emplace_back();
  callbacks_.emplace_back();
  // Every slot may come back to the free list in one compaction, which then must not grow it.
  freeSlots_.reserve(slots_.capacity());
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

void TweenSystem::linkOwner(std::uint32_t slot, Handle owner) {
  // The table grows before the reference to the head is taken, as resizing would leave that
  // reference dangling. New entries hold kNone, an empty chain.
  if (owner.slot >= ownerHead_.size()) ownerHead_.resize(std::size_t{owner.slot} + 1, kNone);
  std::uint32_t& head = ownerHead_[owner.slot];
  slots_[slot].prev = kNone;
  // The new slot goes in at the head, so a chain runs from the newest tween to the oldest. It can
  // mix owners, since a reused handle slot shares its chain with tweens of the object that had it
  // before; walkers therefore compare the whole handle.
  slots_[slot].next = head;
  if (head != kNone) slots_[head].prev = slot;
  head = slot;
}

void TweenSystem::unlinkOwner(std::uint32_t slot, Handle owner) {
  Slot& s = slots_[slot];
  // No previous neighbour means the slot is the chain's head, so the owner table has to move on to
  // the next one.
  if (s.prev != kNone) slots_[s.prev].next = s.next;
  else ownerHead_[owner.slot] = s.next;
  if (s.next != kNone) slots_[s.next].prev = s.prev;
  s.prev = s.next = kNone;
}

void TweenSystem::kill(std::size_t index) {
  Hot& h = hot_[index];
  // Killing twice is harmless: without this return the slot would be unlinked again and the counts
  // would drift.
  if (stateOf(h) == kDead) return;
  h.flags = static_cast<std::uint8_t>((h.flags & ~kStateMask) | kDead);
  // The record leaves the owner's chain now, but keeps its index and id slot until compact. That
  // way the slot cannot be handed to a new tween while the pass is still running.
  unlinkOwner(cold_[index].slot, cold_[index].owner);
  --live_;
  ++dead_;
}

bool TweenSystem::ownerGone(std::size_t index) const { return !isAlive(cold_[index].owner); }

void TweenSystem::compact() {
  std::size_t w = 0;
  for (std::size_t i = 0; i < hot_.size(); ++i) {
    if (stateOf(hot_[i]) == kDead) {
      Slot& s = slots_[cold_[i].slot];
      s.dense = kNone;
      if (++s.generation == 0) s.generation = 1;
      freeSlots_.push_back(cold_[i].slot);
      continue;
    }
    if (w != i) {
      hot_[w] = hot_[i];
      yz_[w] = yz_[i];
      cold_[w] = cold_[i];
      slots_[cold_[w].slot].dense = static_cast<std::uint32_t>(w);
    }
    ++w;
  }
  hot_.resize(w);
  yz_.resize(w);
  cold_.resize(w);
  dead_ = 0;
}

TweenId TweenSystem::start(GameObject& owner, const TweenSpec& def, const TweenParams& p) {
  Hot h;
  YZ yz;
  Cold c;
  h.kind = def.kind;
  h.from = def.from.x;
  h.to = def.to.x;
  yz.from = Vec2(def.from.y, def.from.z);
  yz.to = Vec2(def.to.y, def.to.z);
  c.owner = owner.handle();
  c.axes = def.axes;
  c.fromGiven = def.fromGiven;
  c.object = &owner;
  c.order = nextOrder_++;
  if (!isValue(def.kind)) h.flags |= kWrites;

  float seconds = def.seconds;
  if (!std::isfinite(seconds)) {
    log::warning("tween on '{}': duration {} is not a number of seconds; taking 0", owner.name(), seconds);
    seconds = 0;
  }
  h.invDuration = seconds > 0 ? 1.f / seconds : 0;
  h.t = std::isfinite(p.delay) && p.delay > 0 ? -p.delay : 0;

  int ease = static_cast<int>(p.ease);
  if (ease < 0 || ease >= kEaseCount) {
    log::warning("tween on '{}': unknown easing curve {}; running it linear", owner.name(), ease);
    ease = static_cast<int>(Ease::Linear);
  }
  h.ease = static_cast<std::uint8_t>(ease);
  int loop = static_cast<int>(p.loop);
  if (loop < 0 || loop > 2) {
    log::warning("tween on '{}': unknown loop mode {}; not looping", owner.name(), loop);
    loop = 0;
  }
  h.loop = static_cast<std::uint8_t>(loop);
  c.cyclesLeft = p.loopCount > 0 ? p.loopCount : 0;

  const std::uint32_t slot = allocSlot();
  c.slot = slot;

  if (!p.onUpdate.empty() || !p.onComplete.empty()) {
    GameObject& target = p.callbackTarget ? *p.callbackTarget : owner;
    Callbacks& cb = callbacks_[slot];
    cb.target = target.handle();
    cb.updateCount = cb.completeCount = 0;
    if (!p.onUpdate.empty()) bind(cb, target, p.onUpdate, false, h.kind);
    if (!p.onComplete.empty()) bind(cb, target, p.onComplete, true, h.kind);
    h.flags |= kCallbacks;
    if (isValue(h.kind) && !p.onUpdate.empty()) c.conflictKey = nameKey(p.onUpdate, cb.target);
  }

  slots_[slot].dense = static_cast<std::uint32_t>(hot_.size());
  hot_.push_back(h);
  yz_.push_back(yz);
  cold_.push_back(c);
  linkOwner(slot, c.owner);
  ++live_;

  if (def.applyFrom) {
    const std::size_t i = hot_.size() - 1;
    setCurrent(i, fromOf(i));
    write(i);
    takeOver(i);
  }
  return TweenId{slot, slots_[slot].generation};
}

void TweenSystem::bind(Callbacks& cb, GameObject& target, std::string_view name, bool complete, TweenKind kind) {
  // Collects the components of the target that have the operation, in component order. A fifth
  // match is logged and ends the search.
  std::array<Binding, kMaxBindings>& out = complete ? cb.complete : cb.update;
  std::uint8_t& n = complete ? cb.completeCount : cb.updateCount;
  bool found = false;
  for (const auto& c : target.components()) {
    const TypeInfo* type = c->typeInfo();
    const OpInfo* op = type ? type->op(name) : nullptr;
    if (!op) continue;
    // Set before the argument check, so an operation of the wrong kind gets its own warning and
    // not also the one for a missing operation.
    found = true;
    // Completion callbacks skip this check because fire sends them an empty argument.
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

Vec3 TweenSystem::read(std::size_t index) const {
  const Transform& t = cold_[index].object->transform();
  switch (hot_[index].kind) {
    case TweenKind::Position: return t.position();
    case TweenKind::LocalPosition: return t.localPosition();
    case TweenKind::Scale: return t.localScale();
    case TweenKind::Rotation: return t.localEulerAngles();
    default: return fromOf(index);
  }
}

Vec3 TweenSystem::fromOf(std::size_t index) const {
  return Vec3(hot_[index].from, yz_[index].from.x, yz_[index].from.y);
}
Vec3 TweenSystem::toOf(std::size_t index) const { return Vec3(hot_[index].to, yz_[index].to.x, yz_[index].to.y); }
Vec3 TweenSystem::currentOf(std::size_t index) const {
  return Vec3(hot_[index].current, yz_[index].current.x, yz_[index].current.y);
}
void TweenSystem::setFrom(std::size_t index, Vec3 v) {
  hot_[index].from = v.x;
  yz_[index].from = Vec2(v.y, v.z);
}
void TweenSystem::setTo(std::size_t index, Vec3 v) {
  hot_[index].to = v.x;
  yz_[index].to = Vec2(v.y, v.z);
}
void TweenSystem::setCurrent(std::size_t index, Vec3 v) {
  hot_[index].current = v.x;
  yz_[index].current = Vec2(v.y, v.z);
}

void TweenSystem::blend(std::size_t index, float e) {
  Hot& h = hot_[index];
  // from (1 - e) + to e is exactly `from` at e = 0 and exactly `to` at e = 1.
  h.current = h.from * (1.f - e) + h.to * e;
  // A one-component value tween keeps 0 there, which is what the blend of its zeros gives.
  if (h.kind != TweenKind::Value1) {
    YZ& w = yz_[index];
    w.current = w.from * (1.f - e) + w.to * e;
  }
}

void TweenSystem::write(std::size_t index) {
  const Cold& c = cold_[index];
  Transform& t = c.object->transform();
  const Vec3 current = currentOf(index);
  switch (hot_[index].kind) {
    case TweenKind::Position: t.setPosition(current); break;
    case TweenKind::LocalPosition: t.setLocalPosition(current); break;
    case TweenKind::Scale:
      if (c.axes != 7) {
        Vec3 s = t.localScale();
        for (int a = 0; a < 3; ++a)
          if (c.axes & (1 << a)) s[a] = current[a];
        setCurrent(index, s);
        t.setLocalScale(s);
      } else {
        t.setLocalScale(current);
      }
      break;
    case TweenKind::Rotation: t.setLocalEulerAngles(current); break;
    default: break;
  }
}

void TweenSystem::begin(std::size_t index) {
  Cold& c = cold_[index];
  {
    Vec3 from = fromOf(index);
    Vec3 to = toOf(index);
    if (!c.fromGiven) {
      const Vec3 now = read(index);
      // Axes the tween does not write keep the object's value in both ends.
      for (int a = 0; a < 3; ++a) {
        from[a] = now[a];
        if (!(c.axes & (1 << a))) to[a] = now[a];
      }
    }
    if (hot_[index].kind == TweenKind::Rotation)
      for (int a = 0; a < 3; ++a) to[a] = from[a] + wrapDegrees(to[a] - from[a]);
    setFrom(index, from);
    setTo(index, to);
    Hot& h = hot_[index];
    h.flags = static_cast<std::uint8_t>((h.flags & ~kStateMask) | kRunning);
  }
  if (!c.tookOver) takeOver(index);

  Hot& h = hot_[index];
  if (h.invDuration == 0) {
    finish(index, 1.f);
    return;
  }
  h.t *= h.invDuration;  // the time past the delay, in passes
  advanceTo(index);
}

void TweenSystem::takeOver(std::size_t index) {
  Cold& c = cold_[index];
  c.tookOver = true;
  const int group = conflictGroup(hot_[index].kind);
  // Neither a property nor an update callback to compete for, so nothing can conflict.
  if (group == 0 && c.conflictKey == 0) return;
  std::uint32_t s = ownerHead_[c.owner.slot];
  while (s != kNone) {
    // Read before kill, which clears the links of the slot it removes.
    const std::uint32_t next = slots_[s].next;
    const std::uint32_t d = slots_[s].dense;
    Cold& o = cold_[d];
    // Waiting tweens are in the chain too, so an older one can be retired before it ever began.
    // The order test stops a long-delayed old tween from retiring a newer one when it finally
    // begins.
    if (d != index && o.owner == c.owner && o.order < c.order && conflictGroup(hot_[d].kind) == group &&
        o.conflictKey == c.conflictKey) {
      // The older tween loses only the axes the newer one takes: 7 against 1 leaves 6. It dies
      // once none are left.
      o.axes &= static_cast<std::uint8_t>(~c.axes);
      if (o.axes == 0) kill(d);
    }
    s = next;
  }
}

void TweenSystem::animate(float scaledDt, float /*unscaledDt*/) {
  // Owners alive at the last check are all alive still when no object was destroyed since.
  bool sweep = (++frame_ & kSweepMask) == 0;
  if (sweep) {
    const std::uint64_t destroyed = destroyedObjectCount();
    sweep = destroyed != destroyedAtSweep_;
    destroyedAtSweep_ = destroyed;
  }
  // The fast path takes running value tweens without callbacks; on sweep frames, and at time
  // scale 0, every record takes the full step.
  const std::uint8_t fast = sweep || scaledDt == 0 ? 0xff : kRunning;
  const std::size_t n = hot_.size();
  for (std::size_t i = runFast(0, n, fast, scaledDt); i < n; i = runFast(i + 1, n, fast, scaledDt))
    step(i, scaledDt, sweep);
  if (dead_ > 0) compact();
}

bool TweenSystem::runFourLinear(std::size_t i, std::size_t n, float dt) {
#if defined(__SSE2__)
  if (i == 0 || i + 4 > n) return false;
  Hot* const h = hot_.data() + i;
  // The curve, loop mode, kind and state of record i - 1 in all four: the last four bytes.
  static_assert(sizeof(Hot) == 24 && offsetof(Hot, ease) == 20 && offsetof(Hot, flags) == 23);
  std::uint32_t meta[5];
  for (int k = 0; k < 5; ++k) std::memcpy(&meta[k], &h[k - 1].ease, sizeof(std::uint32_t));
  if (meta[1] != meta[0] || meta[2] != meta[0] || meta[3] != meta[0] || meta[4] != meta[0]) return false;
  // Each record begins with its time, passes per second, start and end: one load each, turned
  // into a vector of times, one of rates, of starts and of ends.
  static_assert(offsetof(Hot, t) == 0 && offsetof(Hot, invDuration) == 4 && offsetof(Hot, from) == 8 &&
                offsetof(Hot, to) == 12);
  __m128 t = _mm_loadu_ps(&h[0].t), rate = _mm_loadu_ps(&h[1].t), from = _mm_loadu_ps(&h[2].t),
         to = _mm_loadu_ps(&h[3].t);
  _MM_TRANSPOSE4_PS(t, rate, from, to);
  // Lane by lane the arithmetic of the loop below, in its order, so the values are the same bits.
  const __m128 u = _mm_add_ps(t, _mm_mul_ps(_mm_set1_ps(dt), rate));
  if (_mm_movemask_ps(_mm_cmpge_ps(u, _mm_set1_ps(kPassLimit[h[0].loop]))) != 0) return false;
  const __m128 s = _mm_min_ps(_mm_sub_ps(_mm_set1_ps(2.f), u), u);
  const __m128 current = _mm_add_ps(_mm_mul_ps(from, _mm_sub_ps(_mm_set1_ps(1.f), s)), _mm_mul_ps(to, s));
  alignas(16) float us[4], currents[4];
  _mm_store_ps(us, u);
  _mm_store_ps(currents, current);
  for (int k = 0; k < 4; ++k) {
    h[k].t = us[k];
    h[k].current = currents[k];
  }
  return true;
#else
  (void)i, (void)n, (void)dt;
  return false;
#endif
}

std::size_t TweenSystem::runFast(std::size_t i, std::size_t n, std::uint8_t fast, float dt) {
  // Nothing here starts a tween, so the records stay where they are.
  Hot* const hot = hot_.data();
  for (; i < n; ++i) {
    Hot& h = hot[i];
    if (h.flags != fast) return i;
    const float u = h.t + dt * h.invDuration;
    h.t = u;
    if (u >= kPassLimit[h.loop]) {
      passEnd(i);
      continue;
    }
    // Past 1 only in PingPong: the way back retraces the curve (u < 1 gives u, u >= 1 gives
    // 2 - u, without a branch). Linear needs no curve.
    const float s = std::min(u, 2.f - u);
    // from (1 - e) + to e is exactly `from` at e = 0 and exactly `to` at e = 1.
    if (h.ease == static_cast<std::uint8_t>(Ease::Linear) && h.kind == TweenKind::Value1) [[unlikely]] {
      h.current = h.from * (1.f - s) + h.to * s;
      // Linear ones like this one that follow it go four at a time.
      while (runFourLinear(i + 1, n, dt)) i += 4;
      continue;
    }
    const float e = h.ease == static_cast<std::uint8_t>(Ease::Linear) ? s : curveAt(h.ease, s);
    h.current = h.from * (1.f - e) + h.to * e;
    if (h.kind != TweenKind::Value1) {
      YZ& w = yz_[i];
      w.current = w.from * (1.f - e) + w.to * e;
    }
  }
  return n;
}

void TweenSystem::step(std::size_t index, float dt, bool sweep) {
  Hot& h = hot_[index];
  // The state is read once; nothing after begin or advanceTo uses h, as both may run callbacks
  // that move the array.
  const std::uint8_t state = stateOf(h);
  if (state == kDead) return;
  if (state == kWaiting) {
    if (ownerGone(index)) {
      kill(index);
      return;
    }
    // Time past the delay is kept: at -0.1 s a step of 0.15 s begins the tween 0.05 s in.
    h.t += dt;
    if (h.t >= 0) begin(index);
    return;
  }
  // Records that write or call back are checked on every step, before the object or its components
  // are touched.
  if (((h.flags & (kCallbacks | kWrites)) || sweep) && ownerGone(index)) {
    kill(index);
    return;
  }
  // Held by time scale 0: the value has not changed, so nothing is written or sent.
  if (dt == 0) return;
  h.t += dt * h.invDuration;
  advanceTo(index);
}

void TweenSystem::advanceTo(std::size_t index) {
  Hot& h = hot_[index];
  if (h.t >= kPassLimit[h.loop]) {
    passEnd(index);
    return;
  }
  // Past 1 only in PingPong: the way back retraces the curve.
  blend(index, ease(h.ease, h.t < 1.f ? h.t : 2.f - h.t));
  apply(index);
}

void TweenSystem::passEnd(std::size_t index) {
  Hot& h = hot_[index];
  if (h.loop == 0) {
    finish(index, 1.f);
    return;
  }
  // A cycle lasts one pass (Loop) or there and back (PingPong). Whole cycles are taken off the
  // progress, which may leave it a hair below 0: the curve clamps that to the start.
  const float cycle = h.loop == 1 ? 1.f : 2.f;
  const float k = std::floor(h.t / cycle + kEndTolerance);
  h.t -= k * cycle;
  std::int32_t& cyclesLeft = cold_[index].cyclesLeft;
  if (cyclesLeft > 0 && (cyclesLeft -= static_cast<std::int32_t>(k)) <= 0) {
    finish(index, h.loop == 1 ? 1.f : 0.f);
    return;
  }
  blend(index, ease(h.ease, h.t < 1.f ? h.t : 2.f - h.t));
  apply(index);
}

void TweenSystem::apply(std::size_t index) {
  if (hot_[index].flags & kWrites) write(index);
  if (hot_[index].flags & kCallbacks) fire(index, false);
}

void TweenSystem::finish(std::size_t index, float t) {
  Hot& h = hot_[index];
  blend(index, ease(h.ease, t));
  if (h.flags & kWrites) write(index);
  if (h.flags & kCallbacks) {
    if (!fire(index, false)) return;
    if (!fire(index, true)) return;
  }
  kill(index);
}

bool TweenSystem::fire(std::size_t index, bool complete) {
  // The owner was checked by this step; the completion follows value callbacks that may have
  // destroyed it.
  const std::uint32_t slot = cold_[index].slot;
  const Handle target = callbacks_[slot].target;
  if ((target != cold_[index].owner && !isAlive(target)) || (complete && ownerGone(index))) {
    kill(index);
    return false;
  }
  Arg arg;
  if (!complete) {
    const Vec3 v = currentOf(index);
    if (hot_[index].kind == TweenKind::Value1) {
      arg.kind = Arg::Kind::Float;
      arg.f = v.x;
      arg.i = static_cast<int>(v.x);
    } else {
      arg.kind = Arg::Kind::Vec3;
      arg.v = v;
    }
  }
  const int n = complete ? callbacks_[slot].completeCount : callbacks_[slot].updateCount;
  for (int b = 0; b < n; ++b) {
    // Copied: the callback may start tweens and so grow the tables. Each component is checked
    // before its call, so one that an earlier callback destroyed is skipped.
    const Binding bd = complete ? callbacks_[slot].complete[b] : callbacks_[slot].update[b];
    if (!isAlive(bd.component)) continue;
    bd.op->call(bd.target, arg);
    if (stateOf(hot_[index]) == kDead) return false;
  }
  return true;
}

void TweenSystem::stop(TweenId id) {
  // Stale ids are ignored here; without this test a reused slot would end somebody else's tween.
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
    // Leaves alone tweens of a destroyed object that had the same handle slot.
    if (cold_[d].owner == h) kill(d);
    s = next;
  }
}

bool TweenSystem::isActive(TweenId id) const {
  if (!id || id.slot >= slots_.size()) return false;
  const Slot& s = slots_[id.slot];
  // The state matters besides the generation, since an ended record keeps its generation until
  // compact.
  return s.generation == id.generation && s.dense != kNone && stateOf(hot_[s.dense]) != kDead &&
         !ownerGone(s.dense);
}

bool TweenSystem::isTweening(const GameObject& owner) const {
  const Handle h = owner.handle();
  if (h.slot >= ownerHead_.size()) return false;
  // Dead records left the chain in kill, so a matching handle is enough.
  for (std::uint32_t s = ownerHead_[h.slot]; s != kNone; s = slots_[s].next)
    if (cold_[slots_[s].dense].owner == h) return true;
  return false;
}

int TweenSystem::count() const {
  int gone = 0;
  for (std::size_t i = 0; i < hot_.size(); ++i)
    if (stateOf(hot_[i]) != kDead && !(hot_[i].flags & (kCallbacks | kWrites)) && ownerGone(i)) ++gone;
  // live_ still includes value tweens whose owner went since the last sweep. They are only
  // subtracted here, 5 less 2 giving 3, and killed later by a step.
  return live_ - gone;
}

std::optional<Vec3> TweenSystem::currentValue(TweenId id) const {
  if (!isActive(id)) return std::nullopt;
  return currentOf(slots_[id.slot].dense);
}

SystemSlot TweenSystem::slot() const { return SystemSlot::Tween; }

}  // namespace sw::rt
