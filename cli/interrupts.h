#pragma once
// Ctrl-C (SIGINT), a terminate request (SIGTERM) and a hang-up (SIGHUP) during play, run and
// window: the frame loops stop after the frame in hand (runtime/core/stop_request.h), and the
// command finishes its report and exits with 128 + the signal (130, 143, 129).
namespace interrupts {

// Installs the handlers. `evenIfIgnored`: also where the program was started with the signal
// ignored (a background job); a window is closed on purpose.
void catchAll(bool evenIfIgnored = false);
// Puts the default handlers back.
void restore();
// 128 + the signal that asked to stop, or 0.
int exitCode();

}  // namespace interrupts
