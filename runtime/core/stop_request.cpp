/*
 * Holds the latest stop signal in one process-wide atomic, which World::runFrames polls before
 * each frame.
 */
#include "runtime/core/stop_request.h"

#include <atomic>

namespace sw::rt {
namespace {

std::atomic<int> g_signal{0};
// A store that took a lock could deadlock inside a signal handler.
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void requestStop(int signal) { g_signal.store(signal, std::memory_order_relaxed); }
int stopSignal() { return g_signal.load(std::memory_order_relaxed); }
void clearStopRequest() { g_signal.store(0, std::memory_order_relaxed); }

}  // namespace sw::rt
