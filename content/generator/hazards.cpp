#include "hazards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "difficulty.h"
#include "hazard_builders.h"
#include "landing_room.h"
#include "platform/physics.h"
#include "runtime/core/world.h"
#include "runtime/vehicle/autopilot/autopilot_path.h"
#include "track/track_builder.h"

namespace levelgen {

float PathTimeline::timeAt(float metres) const {
  if (empty()) return 0;
  if (metres <= along.front()) return time.front();
  auto it = std::lower_bound(along.begin(), along.end(), metres);
  if (it == along.end()) {
    // On past the drive's end at the speed of its last second.
    std::size_t n = along.size(), j = n - 1;
    while (j > 0 && time[n - 1] - time[j] < 1.0f) --j;
    float v = (along[n - 1] - along[j]) / std::max(1e-3f, time[n - 1] - time[j]);
    return time.back() + (metres - along.back()) / std::max(v, 10.0f);
  }
  std::size_t i = static_cast<std::size_t>(it - along.begin());
  float a0 = along[i - 1], a1 = along[i];
  float f = a1 > a0 ? (metres - a0) / (a1 - a0) : 1;
  return time[i - 1] + (time[i] - time[i - 1]) * f;
}

PathTimeline PathTimeline::joined(const PathTimeline& rest) const {
  if (empty()) return rest;
  PathTimeline out = *this;
  if (rest.empty() || rest.along.back() <= along.back()) return out;
  const float offset = time.back() - rest.timeAt(along.back());
  for (std::size_t i = 0; i < rest.along.size(); ++i)
    if (rest.along[i] > along.back()) {
      out.along.push_back(rest.along[i]);
      out.time.push_back(rest.time[i] + offset);
    }
  return out;
}

namespace {

using hz::Kind;
using hz::Where;
using enum hz::Where;
using hz::Site;
using sw::GameObject;
using sw::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kFirstHazardAlong = 40;   // m: the vehicle gets up to speed first
constexpr float kBeforeFinishCamera = 6;  // m kept clear before the finish-camera volume
constexpr float kClearAhead = 12;         // m of run-up from a save point to the next hazard's reach
constexpr float kClearAround = 3;         // m between a save point and any hazard's reach
constexpr float kCalming = 0.75f;         // speed factor per calming of a hazard
constexpr float kOtherTrackAlong = 30;    // m along the path beyond which a deck is another part of the track

struct Deck {
  std::string kind;  // "Straight", "Landing", "Narrow", "Curve", "Ramp", "Kicker"
  Vec3 top;          // centre of the top surface
  float heading = 0;
  Vec3 forward{0, 0, 1};  // along the deck, sloped on a ramp
  float length = 0, width = 0;
  bool flat = false;
  float along = 0;
};

std::vector<Deck> decksOf(const sw::track::TrackBuilder& track, const sw::rt::PathLine& path) {
  std::vector<Deck> out;
  for (GameObject* o : track.pieces()) {
    auto* box = o->getComponent<sw::BoxCollider>();
    if (!box) continue;
    Deck d;
    d.kind = o->name().substr(0, o->name().find('_'));
    const sw::Quat r = o->transform().localRotation();
    const Vec3 size = box->size();
    d.top = o->transform().localPosition() + r * Vec3(0, size.y / 2, 0);
    const Vec3 f = r * Vec3(0, 0, 1);
    d.forward = f;
    d.flat = std::abs(f.y) < 0.01f;
    d.heading = std::atan2(f.x, f.z) / kPi * 180;
    d.length = size.z;
    d.width = size.x;
    d.along = path.closest(d.top, 0, path.size()).along;
    out.push_back(d);
  }
  return out;
}

// Horizontal distance from `p` to a deck's top rectangle.
float distanceToDeck(const Deck& d, Vec3 p) {
  const Vec3 local = glm::inverse(sw::math::fromEuler({0, d.heading, 0})) * (p - d.top);
  const float dx = std::max(0.0f, std::abs(local.x) - d.width / 2),
              dz = std::max(0.0f, std::abs(local.z) - d.length / 2);
  return std::sqrt(dx * dx + dz * dz);
}

struct Spot {
  Vec3 position;
  float along;
};

struct Candidate {
  Site site;
  Where where;
  bool runUp = false;  // the end of a jump's straight run-up
};

std::vector<Candidate> candidatesOf(const std::vector<Deck>& decks, float from, float to) {
  std::vector<Candidate> out;
  auto add = [&](const Deck& d, float zLo, float zHi, Where w, int outer, bool runUp = false) {
    const float mid = 0.5f * (zLo + zHi);
    Site s;
    s.heading = d.heading;
    s.origin = d.top + d.forward * mid;
    s.width = d.width;
    s.halfLength = 0.5f * (zHi - zLo);
    s.along = d.along + mid;
    s.outer = outer;
    s.slope = d.forward.y / std::max(1e-3f, std::sqrt(d.forward.x * d.forward.x + d.forward.z * d.forward.z));
    if (s.along >= from && s.along <= to) out.push_back({s, w, runUp});
  };
  for (std::size_t i = 0; i < decks.size(); ++i) {
    const Deck& d = decks[i];
    if (d.kind == "Ramp" && d.length >= 16 && d.width > 9.9f) add(d, -d.length / 2 + 1, d.length / 2 - 1, OnRamp, 1);
    if (!d.flat) continue;
    const bool beforeKicker = i + 1 < decks.size() && decks[i + 1].kind == "Kicker";
    if (d.kind == "Straight" && d.width > 9.9f && beforeKicker && d.length >= kRunUpDeck - 0.5f) {
      add(d, d.length / 2 - 21, d.length / 2 - 1, OnDeck, 1, true);
    } else if ((d.kind == "Straight" || d.kind == "Landing") && d.width > 9.9f) {
      // The first metres after a landing are for settling, not for hazards.
      const float zLo = -d.length / 2 + (d.kind == "Landing" ? 16.0f : 1.0f), zHi = d.length / 2 - 1;
      if (zHi - zLo >= 44) {
        add(d, zLo, 0.5f * (zLo + zHi), OnDeck, 1);
        add(d, 0.5f * (zLo + zHi), zHi, OnDeck, 1);
      } else if (zHi - zLo >= 16) {
        add(d, zLo, zHi, OnDeck, 1);
      }
    } else if (d.kind == "Narrow" && d.length >= 16) {
      add(d, -d.length / 2 + 0.3f, d.length / 2 - 0.3f, OnNarrow, 1);
    } else if (d.kind == "Curve") {
      // The middle slab of each curve, with the outside of the turn.
      std::size_t j = i;
      while (j + 1 < decks.size() && decks[j + 1].kind == "Curve") ++j;
      const Deck& m = decks[(i + j) / 2];
      float turn = decks[j].heading - decks[i].heading;
      turn = std::remainder(turn, 360.0f);
      if (j > i) add(m, -m.length / 2, m.length / 2, OnCurve, turn > 0 ? -1 : 1);
      i = j;
    }
  }
  std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.site.along < b.site.along; });
  return out;
}

struct Accepted {
  int id;
  Kind kind;
  Site site;
  hz::Built built;
  bool air;
};

class Placer {
 public:
  Placer(int level, const HazardTuning& tuning, GameObject* root, const sw::track::TrackBuilder& track)
      : level_(level),
        tuning_(tuning),
        root_(root),
        path_(pathOf(track)),
        decks_(decksOf(track, path_)),
        landings_(landingsOf(track.pieces(), path_)),
        vehicleLength_(longestVehicle()) {
    difficulty_ = float(level - 1) / 99.0f;
    spots_.push_back({track.startPosition(), path_.closest(track.startPosition(), 0, path_.size()).along});
    finishAlong_ = path_.length();
    for (GameObject* c : root->children()) {
      if (c->tag().find("SavePoint") != std::string::npos)
        spots_.push_back(
            {c->transform().localPosition(), path_.closest(c->transform().localPosition(), 0, path_.size()).along});
      if (c->tag().find("CameraTrigger") != std::string::npos)
        finishAlong_ = path_.closest(c->transform().localPosition(), 0, path_.size()).along;
    }
  }

  HazardLayout place() {
    hz::Rng pick(static_cast<std::uint64_t>(level_) * 7919u + 17u + static_cast<std::uint64_t>(tuning_.variant) * 104729u);
    std::vector<Candidate> candidates = candidatesOf(decks_, kFirstHazardAlong, finishAlong_ - kBeforeFinishCamera);
    const int target = difficultyOf(level_).hazards;
    int placed = 0;
    Kind last = Kind::Plane;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const Candidate& c = candidates[i];
      if (c.runUp) {
        if (pick.uniform(0, 1) < difficultyOf(level_).runUpHazard)
          if (const Kind* kind = choose(pick, c, last, false, true, true); kind && tryPlace(*kind, c.site, false)) {
            ++placed;
            last = *kind;
          }
        continue;
      }
      // About one curve in three gets a prop beside it.
      if (c.where == OnCurve && pick.uniform(0, 1) < 0.35f) {
        if (const Kind* kind = choose(pick, c, last, true)) tryPlace(*kind, c.site, false);
        continue;
      }
      const float chance = float(target - placed) / float(candidates.size() - i);
      if (placed >= target || pick.uniform(0, 1) >= chance) continue;
      const Kind* kind = choose(pick, c, last, false);
      if (!kind) continue;
      float shortBy = 0;
      bool ok = tryPlace(*kind, c.site, false, &shortBy);
      // A lane hazard too soon after a jump's landing goes further along its deck where the deck
      // leaves room, else the site gets something that keeps out of the lane.
      if (!ok && shortBy > 0) {
        if (const std::optional<Site> moved = furtherAlong(c, *kind, shortBy)) ok = tryPlace(*kind, *moved, false);
        if (!ok)
          if (const Kind* other = choose(pick, c, last, false, false)) {
            kind = other;
            ok = tryPlace(*kind, c.site, false);
          }
      }
      if (ok) {
        ++placed;
        last = *kind;
      }
    }
    placeAir(pick, candidates);
    HazardLayout out;
    for (const Accepted& a : accepted_) {
      if (tuning_.removed.count(a.id)) {
        sw::Component::destroy(a.built.root);
        continue;
      }
      out.push_back({a.id, hz::kindRow(a.kind).name, a.built.centre, a.built.reach, a.site.along, a.built.blocking});
    }
    if (auto* w = sw::rt::World::current()) w->flushDestroysNow();
    return out;
  }

 private:
  static sw::rt::PathLine pathOf(const sw::track::TrackBuilder& track) {
    std::vector<Vec3> points;
    std::vector<float> speeds;
    for (const auto& p : track.path()) {
      points.push_back(p.position);
      speeds.push_back(p.speed);
    }
    return sw::rt::PathLine(points, speeds);
  }

  // The site moved `metres` further along its flat deck, if the deck leaves the kind room there.
  static std::optional<Site> furtherAlong(const Candidate& c, Kind kind, float metres) {
    if (c.where != OnDeck && c.where != OnNarrow) return std::nullopt;
    const float step = metres + 0.5f;  // the reach is found to half a metre
    Site s = c.site;
    if (std::abs(s.slope) > 0.01f || s.halfLength - step < hz::kindRow(kind).halfLength) return std::nullopt;
    const float h = s.heading / 180 * kPi;
    s.origin += Vec3(std::sin(h), 0, std::cos(h)) * step;
    s.along += step;
    s.halfLength -= step;
    return s;
  }

  // A kind for the site, drawn by the kinds' weights; `laneKinds` false leaves out the kinds
  // that stand in the lane at times.
  const Kind* choose(hz::Rng& rng, const Candidate& c, Kind last, bool scenery, bool laneKinds = true,
                     bool laneOnly = false) const {
    const bool timed = !tuning_.timeline.empty();
    const std::span<const hz::KindRow> rows = hz::kindRows();
    float total = 0;
    std::array<float, hz::kKindCount> weights{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const hz::KindRow& info = rows[k];
      float w = 0;
      if (info.fromLevel > 0 && level_ >= info.fromLevel && (info.where & c.where) && (timed || !info.timed) &&
          info.scenery == scenery && c.site.halfLength >= info.halfLength && (laneKinds || !info.timed) &&
          (!laneOnly || info.timed))
        w = (info.weightFirst + (info.weightLast - info.weightFirst) * difficulty_) *
            (info.timed ? difficultyOf(level_).laneWeight : 1.0f) *
            (info.kind == Kind::Slider ? difficultyOf(level_).sliderWeight : 1.0f);
      if (info.kind == last) w *= 0.2f;
      weights[k] = w;
      total += w;
    }
    if (total <= 0) return nullptr;
    float r = rng.uniform(0, total);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      if (r < weights[k]) return &rows[k].kind;
      r -= weights[k];
    }
    return nullptr;
  }

  // Builds the hazard, then keeps it only if it obeys the placement rules. `shortOfLanding`: set
  // to how much further along it would have to reach into the lane to clear a jump's run-out,
  // when that is the rule it breaks.
  bool tryPlace(Kind kind, const Site& site, bool air, float* shortOfLanding = nullptr) {
    if (site.halfLength < hz::kindRow(kind).halfLength) return false;
    const int candidate = candidates_++;
    hz::Rng rng(static_cast<std::uint64_t>(level_) * 1000003u + static_cast<std::uint64_t>(candidate) * 7u + 1u +
                static_cast<std::uint64_t>(tuning_.variant) * 15485863u);
    const int id = static_cast<int>(accepted_.size());
    hz::BuildContext ctx;
    ctx.level = root_;
    ctx.name = "Hazard_" + std::to_string(id) + "_" + hz::kindRow(kind).name;
    ctx.difficulty = difficulty_;
    ctx.rng = &rng;
    ctx.timing.tuning = &tuning_;
    ctx.timing.path = &path_;
    auto nudge = tuning_.nudges.find(id);
    ctx.timing.nudge = nudge == tuning_.nudges.end() ? 0 : nudge->second;
    auto calm = tuning_.calms.find(id);
    ctx.timing.calm = calm == tuning_.calms.end() ? 1.0f : std::pow(kCalming, float(calm->second));
    hz::Built built = hz::kindRow(kind).build(site, ctx);
    if (!built.root) return false;
    if (!obeysRules(kind, site, built, air, shortOfLanding)) {
      sw::Component::destroy(built.root);
      return false;
    }
    accepted_.push_back({id, kind, site, built, air});
    return true;
  }

  bool obeysRules(Kind kind, const Site& site, const hz::Built& b, bool air, float* shortOfLanding) const {
    // Save points (and the start): outside every reach, with a run-up before the next hazard.
    for (const Spot& s : spots_) {
      if (glm::distance(s.position, b.centre) < b.reach + kClearAround) return false;
      if (s.along <= site.along && site.along - hz::kindRow(kind).halfLength - s.along < kClearAhead) return false;
    }
    // Clear of the other hazards, with room to recover between two that stand in the lane.
    for (const Accepted& a : accepted_) {
      if (air != a.air) continue;
      if (glm::distance(a.built.centre, b.centre) < a.built.reach + b.reach + 1) return false;
      const float gap = a.built.blocking && b.blocking ? difficultyOf(level_).laneSpacing : 14.0f;
      if (!air && std::abs(a.site.along - site.along) < gap) return false;
    }
    // A vehicle that comes down from a jump before it can stop short of the lane's sweep.
    if (!air && b.blocking) {
      const float shortBy =
          shortOfRunOut(landings_, reachStartOf(path_, b.centre, b.reach, site.along), site.along, vehicleLength_);
      if (shortBy > 0) {
        if (shortOfLanding) *shortOfLanding = shortBy;
        return false;
      }
    }
    // Clear of the other parts of the track (and, in the air, of any deck that rises to it).
    for (const Deck& d : decks_) {
      const bool near = std::abs(d.along - site.along) < kOtherTrackAlong;
      const float dist = distanceToDeck(d, b.centre);
      if (air) {
        if (dist < b.reach + 1 && d.top.y > b.centre.y - 3.2f) return false;
      } else if (!near && dist < b.reach + 1 && std::abs(d.top.y - b.centre.y) < b.reach + 6) {
        return false;
      }
    }
    return true;
  }

  // Planes over the track and a helicopter that sets off as the vehicle arrives.
  void placeAir(hz::Rng& rng, const std::vector<Candidate>& candidates) {
    std::vector<Site> decks;
    for (const Candidate& c : candidates)
      if (c.where == OnDeck) decks.push_back(c.site);
    if (decks.empty()) return;
    const int planes = level_ >= 3 ? 1 + level_ / 45 : 0;
    for (int p = 0, tries = 0; p < planes && tries < 8; ++tries)
      if (tryPlace(Kind::Plane, decks[std::size_t(rng.pick(int(decks.size())))], true)) ++p;
    if (level_ >= 5 && level_ % 3 != 0)
      for (int tries = 0; tries < 4; ++tries)
        if (tryPlace(Kind::Helicopter, decks[std::size_t(rng.pick(int(decks.size())))], true)) break;
  }

  int level_;
  const HazardTuning& tuning_;
  GameObject* root_;
  sw::rt::PathLine path_;
  std::vector<Deck> decks_;
  std::vector<Landing> landings_;
  float vehicleLength_ = 0;
  float difficulty_ = 0;
  std::vector<Spot> spots_;
  float finishAlong_ = 0;
  std::vector<Accepted> accepted_;
  int candidates_ = 0;
};

}  // namespace

HazardLayout placeHazards(int level, const HazardTuning& tuning, GameObject* root, const sw::track::TrackBuilder& track) {
  if (tuning.none || !root || track.path().size() < 2) return {};
  return Placer(level, tuning, root, track).place();
}

}  // namespace levelgen
