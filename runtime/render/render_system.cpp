#include "runtime/render/render_system.h"

#include "platform/render.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/world.h"
#include "runtime/render/particle_effects.h"

namespace sw::rt {

namespace {
struct PlayingParticles {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  std::vector<ParticleSystem*> systems;
};
}  // namespace

std::vector<ParticleSystem*>& playingParticleSystems() { return context().part<PlayingParticles>().systems; }

RenderSystem::RenderSystem() {
  Render::setSkybox({});
  // Room for every effect a level plays at once: starting one in play takes no heap memory.
  playingParticleSystems().reserve(64);
}

void RenderSystem::animate(float scaledDt, float) {
  auto& playing = playingParticleSystems();
  // From the back: an effect that stops removes itself, and only itself.
  for (std::size_t i = playing.size(); i-- > 0;)
    if (i < playing.size()) playing[i]->advance(scaledDt);
}

SystemSlot RenderSystem::slot() const { return SystemSlot::Render; }

}  // namespace sw::rt
