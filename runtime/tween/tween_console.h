#pragma once
// Console addresses of the tween library: `Tween.count` (tweens waiting or running) and the
// object property `.tweening` (true while the object owns a tween).
namespace sw::rt {

// Adds them to the console's tables; once per process, when the runtime starts.
void registerTweenConsole();

}  // namespace sw::rt
