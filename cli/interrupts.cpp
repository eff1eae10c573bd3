/*
 * Turns stop signals into a stop request, and that request into the exit code.
 */
#include "interrupts.h"

#include <csignal>

#include "runtime/core/stop_request.h"

namespace interrupts {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void onSignal(int signal) { sw::rt::requestStop(signal); }

}  // namespace

void catchAll(bool evenIfIgnored) {
  // Cleared before the handlers go in, so a signal that arrives during the setup is not wiped out.
  sw::rt::clearStopRequest();
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) {
    struct sigaction before {};
    // A null new action only reads the current one, so a signal ignored at the start, as under
    // nohup, can be left ignored.
    sigaction(signal, nullptr, &before);
    if (!evenIfIgnored && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void restore() {
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
}

int exitCode() {
  const int signal = sw::rt::stopSignal();
  return signal != 0 ? 128 + signal : 0;
}

}  // namespace interrupts
