#pragma once
#include <vector>

namespace sw {
class ParticleSystem;
}

namespace sw::rt {

// Particle effects playing now, in the order they started.
std::vector<ParticleSystem*>& playingParticleSystems();

}  // namespace sw::rt
