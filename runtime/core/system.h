#pragma once
// A runtime module that takes part in the frame: physics, tweens, audio, input, movie.
// The world calls each registered system at its fixed place in the frame order (world.h).
namespace sw::rt {

// Where a system runs within each phase of the frame: the slots and their order are declared
// with the frame order in world.h.
enum class SystemSlot : int;

class System {
 public:
  virtual ~System() = default;
  // This system's place among the others, the same in every phase.
  virtual SystemSlot slot() const = 0;
  // Before anything of a frame (a frame a movie holds included), with its length: the frame
  // before is over for good (a recorder hashes its state here).
  virtual void beginFrame(float /*dt*/) {}
  // Frame step 1: deliver input queued since the last frame.
  virtual void input() {}
  // After each pass of fixedUpdate hooks: step the simulation by `dt` seconds and
  // dispatch what it found (trigger enter and leave).
  virtual void physicsStep(float /*dt*/) {}
  // After update and the due delayed calls and routines: advance animations.
  virtual void animate(float /*scaledDt*/, float /*unscaledDt*/) {}
  // After lateUpdate, before destroyed objects are freed.
  virtual void endOfFrame() {}
  // While true, the world runs no game frame (a full-screen movie is playing).
  virtual bool blocksFrames() const { return false; }
};

}  // namespace sw::rt
