#pragma once
// The runtime's process-wide state, in one place beside the service locator (platform/services.h):
// the current world and the systems that the static facades (sw::Tween, sw::Physics, sw::Input,
// sw::Movie) reach, the main-thread queue, the sky and the listener's volume, and each module's
// tables (its parts, below). The allocators stay with their own code: the object handle table,
// the routine frame pools, Bullet's memory pool and the debug log outlive every run.
//
// Like the locator, the context is emptied between tests and when a test restarts an engine as
// a new process would (reset()): what belongs to one run starts afresh (the current world and
// systems, the sky, the volume, input, content read from files, warnings already given), while
// what belongs to the process is kept (the type registry, the console's tables, scene settings,
// prefab sources). Install and reset on the game thread, with no world running.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>

namespace sw {
class MoviePlayer;
}

namespace sw::rt {

class World;
class TweenSystem;
class PhysicsSystem;
class InputSystem;
class MainThreadQueue;

// How long a part lives: until the next reset, or as long as the process.
enum class PartLifetime { Run, Process };

class EngineContext {
 public:
  EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  World* world = nullptr;  // the world that frames, scenes and objects belong to now
  TweenSystem* tween = nullptr;
  PhysicsSystem* physics = nullptr;
  InputSystem* input = nullptr;
  MoviePlayer* movie = nullptr;
  std::string skybox;        // the sky material the game chose
  float listenerVolume = 1;  // 0..1, over every source

  // Where other threads post work for the game thread. Never destroyed: a service thread may
  // still post while the process exits.
  MainThreadQueue& mainThread() { return *mainThread_; }

  // A module's table of type T, made on first use (from any thread). T names its lifetime in
  // `static constexpr PartLifetime kLifetime`.
  template <class T>
  T& part() {
    static const std::size_t id = nextPartId();
    Slot& s = parts_[id];
    if (void* p = s.object.load(std::memory_order_acquire)) return *static_cast<T*>(p);
    return *static_cast<T*>(make(s, new T, [](void* p) { delete static_cast<T*>(p); }, T::kLifetime));
  }

  // Drops the run's state and parts; the process's are kept.
  void reset();

 private:
  static constexpr std::size_t kMaxParts = 32;
  struct Slot {
    std::atomic<void*> object{nullptr};
    void (*destroy)(void*) = nullptr;
    PartLifetime lifetime = PartLifetime::Run;
  };
  static std::size_t nextPartId();
  // Installs `made` in the slot unless another thread was first; returns the installed part.
  static void* make(Slot& s, void* made, void (*destroy)(void*), PartLifetime lifetime);

  MainThreadQueue* const mainThread_;
  std::array<Slot, kMaxParts> parts_{};
};

// The process's context.
EngineContext& context();

}  // namespace sw::rt
