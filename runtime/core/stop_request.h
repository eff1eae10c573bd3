#pragma once
// A request to stop the run at the next frame, made from a signal handler (Ctrl-C, a terminate
// or hang-up request): frame loops end early and the program finishes what it reports.
namespace sw::rt {

// Async-signal-safe: one lock-free atomic store.
void requestStop(int signal);
// The signal that asked to stop; 0 when none did.
int stopSignal();
void clearStopRequest();

}  // namespace sw::rt
