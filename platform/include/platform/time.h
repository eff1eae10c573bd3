#pragma once
// Game time. Values are in seconds; "scaled" values are multiplied by the global time scale.
namespace sw::Time {

float deltaTime();           // scaled duration of the current frame (inside fixedUpdate: the fixed step)
float unscaledDeltaTime();   // real duration of the current frame
float fixedDeltaTime();      // the physics step, 0.02 s
float time();                // scaled game time since start
float unscaledTime();        // real time since start
float timeScale();           // 0 freezes physics steps, frame-time motion, delayed calls and tweens
void setTimeScale(float scale);  // 0..100: above is clamped, negative or NaN ignored (logged)
long frameCount();

}  // namespace sw::Time
