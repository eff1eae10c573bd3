#pragma once
// The main-thread queue: how work from another thread (a service's answer, a loader's result)
// reaches the game. Any thread may post a callable; the frame runs what was posted, in posting
// order, once per frame right after input (see the frame order in the runtime's world). Work
// posted while the queue is being run waits for the next frame. Posting takes a short lock and
// never waits for a frame. With no world running, posted work is dropped (and logged).
#include <functional>

namespace sw::MainThread {

// Queues `work` for the game thread. False when it was dropped because no world runs.
bool post(std::function<void()> work);

}  // namespace sw::MainThread
