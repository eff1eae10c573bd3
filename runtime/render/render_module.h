#pragma once
namespace sw::rt {

// Registers Renderer, ParticleSystem, Camera and RenderSettings, and the scene setting "sky"
// ({"settings": {"sky": "Sky_Sunset"}} in a scene file sets the sky when the scene loads).
void registerRenderTypes();
// Properties .playing of particle effects, .alpha of renderers, .fieldOfView of cameras, .enabled;
// the global Scene.sky. Call it after a Console exists.
void registerRenderConsole();

}  // namespace sw::rt
