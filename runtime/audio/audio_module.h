#pragma once
namespace sw::rt {

// Registers AudioSource.
void registerAudioTypes();
// Properties .playing and .volume (and .enabled) of audio sources, the global
// Audio.listenerVolume. Call it after a Console exists.
void registerAudioConsole();

}  // namespace sw::rt
