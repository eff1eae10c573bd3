/*
 * Starts, times and stops particle effects. The playing_ flag and the shared list of playing
 * effects change together, so an effect is listed exactly while it plays, and advance() can shrink
 * that list under a caller walking it.
 */
#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"
#include "runtime/render/particle_effects.h"
#include "runtime/core/console/enabled_property.h"

namespace sw {
namespace {
void forget(ParticleSystem* p) { std::erase(rt::playingParticleSystems(), p); }
}  // namespace

void ParticleSystem::play() {
  // Keeps a second call from listing the effect twice or restarting its clock.
  if (playing_) return;
  if (!gameObject()->activeInHierarchy()) {
    log::info("particle effect on inactive {} not started", gameObject()->path());
    return;
  }
  playing_ = true;
  time_ = 0;
  rt::playingParticleSystems().push_back(this);
}

void ParticleSystem::stop() {
  if (playing_) forget(this);
  playing_ = false;
}

void ParticleSystem::advance(float dt) {
  if (!playing_) return;
  time_ += dt;
  // 0.1 ms of slack for frame times summed in float (see AudioSource::advance).
  if (!loop_ && time_ >= duration_ - 1e-4f) stop();
}

void ParticleSystem::onEnable() {
  if (playOnAwake_) play();
}

void ParticleSystem::onDisable() { stop(); }

// The list holds plain pointers, so an effect destroyed while playing would leave a dangling one
// behind.
ParticleSystem::~ParticleSystem() {
  if (playing_) forget(this);
}

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
  t.field("loop", &ParticleSystem::loop_);
  t.field("duration", &ParticleSystem::duration_);
  t.field("playOnAwake", &ParticleSystem::playOnAwake_);
  t.property<bool>("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); });
  t.op("Play", &ParticleSystem::play);
  t.op("Stop", &ParticleSystem::stop);
  rt::addEnabledProperty(t);
}

}  // namespace sw
