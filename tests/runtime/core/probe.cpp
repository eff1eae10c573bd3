/*
 * Holds the shared hook trace and registers both probe types by name.
 */
#include "probe.h"

namespace sw::test {

std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

void registerProbeTypes() {
  registry().add<Probe>("Probe");
  registry().add<Quiet>("Quiet");
}

}  // namespace sw::test
