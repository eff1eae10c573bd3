#include "runtime/core/engine_context.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runtime/core/main_thread_queue.h"

namespace sw::rt {
namespace {

// Parts are made rarely (once each per run); the lock keeps a slot's fields and its object
// written together when two threads ask first at once.
std::mutex& partsMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

EngineContext& context() {
  // Never destroyed: parts and the queue may be reached while the process exits.
  static auto* c = new EngineContext;
  return *c;
}

EngineContext::EngineContext() : mainThread_(new MainThreadQueue) {}

std::size_t EngineContext::nextPartId() {
  static std::atomic<std::size_t> next{0};
  const std::size_t id = next.fetch_add(1);
  if (id >= kMaxParts) {
    std::fputs("engine context: more part types than kMaxParts\n", stderr);
    std::abort();
  }
  return id;
}

void* EngineContext::make(Slot& s, void* made, void (*destroy)(void*), PartLifetime lifetime) {
  std::lock_guard lock(partsMutex());
  if (void* p = s.object.load(std::memory_order_acquire)) {
    destroy(made);
    return p;
  }
  s.destroy = destroy;
  s.lifetime = lifetime;
  s.object.store(made, std::memory_order_release);
  return made;
}

void EngineContext::reset() {
  world = nullptr;
  tween = nullptr;
  physics = nullptr;
  input = nullptr;
  movie = nullptr;
  skybox.clear();
  listenerVolume = 1;
  std::lock_guard lock(partsMutex());
  for (Slot& s : parts_) {
    if (s.lifetime != PartLifetime::Run) continue;
    if (void* p = s.object.exchange(nullptr, std::memory_order_acq_rel)) s.destroy(p);
  }
}

}  // namespace sw::rt
