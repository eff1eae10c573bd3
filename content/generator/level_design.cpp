#include "level_design.h"

#include <algorithm>

#include "difficulty.h"
#include "level/save_point_manager.h"
#include "rng.h"
#include "platform/render.h"
#include "track/track_builder.h"
#include "state/game_bounds.h"

namespace levelgen {

namespace {

// Metres of extra straight after a save point per metre of the gap that follows it.
constexpr float kRunUpPerGapMetre = 2.5f;

// The plans' stream of random numbers.
Rng planRng(int seed) { return Rng(static_cast<std::uint64_t>(seed), 1); }

sw::GameObject* particles(sw::GameObject* zone, bool loop) {
  sw::GameObject* p = sw::GameObject::create("Particles", zone);
  auto* ps = p->addComponent<sw::ParticleSystem>();
  ps->setLoop(loop);
  ps->setDuration(1.5f);
  ps->setPlayOnAwake(false);
  return p;
}

}  // namespace

LevelPlan planLevel(int n, int attempt) {
  LevelPlan plan;
  plan.number = n;
  plan.savePointHelp = n == 2;
  const float d = float(n - 1) / 99.0f * std::max(0.4f, 1.0f - 0.15f * float(attempt));  // difficulty 0..1
  Rng rng = planRng(n + 1000 * attempt);
  const int count = 3 + n / 7;  // level 1: 3 pieces, level 100: 17
  bool lastWasGap = false;
  for (int i = 0; i < count; ++i) {
    Piece p{};
    int roll = rng.pick(100);
    // Gaps from level 3, narrow sections from level 5; never two gaps in a row.
    if (n >= 3 && !lastWasGap && roll < gapChance(d)) {
      p.kind = Piece::Gap;
      p.a = 5.0f + 7.0f * d + rng.uniform(0, 2);
    } else if (n >= 5 && roll < 30 + int(20 * d)) {
      p.kind = Piece::Narrow;
      p.a = rng.uniform(20, 35);
      p.b = 7.0f - 3.0f * d;
    } else if (roll < 55 + int(10 * d)) {
      p.kind = Piece::Curve;
      p.a = 60.0f - 25.0f * d + rng.uniform(0, 10);
      float deg = 30.0f + 50.0f * d * rng.uniform(0.5f, 1.0f);
      p.b = rng.pick(2) ? deg : -deg;
    } else if (roll < 75) {
      p.kind = Piece::Ramp;
      p.a = rng.uniform(20, 30);
      p.b = (rng.pick(2) ? 1.0f : -1.0f) * (1.5f + 3.0f * d);
    } else {
      p.kind = Piece::Straight;
      p.a = rng.uniform(25, 45);
    }
    lastWasGap = p.kind == Piece::Gap;
    plan.pieces.push_back(p);
  }
  // A save point after every third piece, and at least one in every level.
  for (std::size_t i = 1; i < plan.pieces.size(); i += 3) plan.pieces[i].savePointAfter = true;
  return plan;
}

sw::Vec3 startPosition() {
  sw::GameObject* probe = sw::GameObject::create("probe");
  probe->setActive(false);
  sw::track::TrackBuilder b(probe);
  b.straight(30);
  sw::Vec3 p = b.startPosition();
  sw::Component::destroy(probe);
  return p;
}

sw::GameObject* buildLevel(const LevelPlan& plan, HazardLayout* placed) {
  sw::GameObject* root = sw::GameObject::create(levelName(plan.number));
  // Built inactive: a template never simulates; the level manager activates its copy.
  root->setActive(false);
  auto* spm = root->addComponent<SavePointManager>();
  sw::track::TrackBuilder b(root);
  b.straight(plan.runUp);
  bool runUpAdded = false;  // the save point just before gave the next gap its run-up
  for (std::size_t i = 0; i < plan.pieces.size(); ++i) {
    const Piece& p = plan.pieces[i];
    const bool runUpBefore = runUpAdded;
    runUpAdded = false;
    switch (p.kind) {
      case Piece::Straight: b.straight(p.a); break;
      case Piece::Curve: b.curve(p.a, p.b); break;
      case Piece::Ramp: b.ramp(p.a, p.b); break;
      case Piece::Gap:
        if (difficultyOf(plan.number).runUpDecks && !runUpBefore) b.straight(kRunUpDeck);
        b.gap(p.a);
        break;
      case Piece::Narrow: b.narrow(p.a, p.b); break;
    }
    if (!p.savePointAfter) continue;
    // Save point on a short straight, with the start-particle zone around it and the end
    // particles a little further on.
    b.straight(6);
    sw::GameObject* start = b.particleZone(true);
    spm->ListOfStartParticles.push_back(particles(start, true)->getComponent<sw::ParticleSystem>());
    b.savePoint();
    if (plan.savePointHelp && spm->ListOfStartParticles.size() == 1) {
      b.straight(4);
      b.savePointHelp();
    }
    b.straight(10);
    sw::GameObject* end = b.particleZone(false);
    spm->ListOfEndParticles.push_back(particles(end, false)->getComponent<sw::ParticleSystem>());
    b.straight(10);
    // A revive starts here at rest: a gap among the next two pieces gets the run-up a standing
    // start needs to clear it.
    for (std::size_t j = i + 1; j < std::min(plan.pieces.size(), i + 3); ++j)
      if (plan.pieces[j].kind == Piece::Gap) {
        b.straight(std::max(kRunUpPerGapMetre * plan.pieces[j].a,
                            j == i + 1 && difficultyOf(plan.number).runUpDecks ? kRunUpDeck : 0.0f));
        runUpAdded = j == i + 1;
        break;
      }
  }
  b.straight(20);
  b.finish();
  b.failVolume();
  b.attachPath();
  for (sw::GameObject* cam : b.finishCameraPoints()) spm->CameraRotateObj.push_back(cam);
  HazardLayout hazards = placeHazards(plan.number, plan.hazards, root, b);
  if (placed) *placed = std::move(hazards);
  return root;
}

}  // namespace levelgen
