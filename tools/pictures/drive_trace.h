#pragma once
// Where the vehicle went in one level of a play: positions and speeds over game time, and the
// moments that matter (a fall, a revive, a hold for a hazard, the finish).
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sw::pic {

struct TraceSample {
  double time = 0;  // game seconds
  glm::vec3 position{0, 0, 0};
  float speed = 0;  // m/s
};

enum class TraceEvent { Fell, Revived, Held, Finished };
const char* traceEventName(TraceEvent e);  // "fell", "revived", "held", "finished"

struct TraceMark {
  TraceEvent event = TraceEvent::Finished;
  double time = 0;
  glm::vec3 position{0, 0, 0};
};

struct DriveTrace {
  int level = 0;
  std::vector<TraceSample> samples;  // in time order
  std::vector<TraceMark> marks;
  bool empty() const { return samples.empty(); }
};

// The trace as CSV, samples and marks in time order: "time,x,y,z,speed,event" (event empty on
// plain samples; a mark's row has the speed of the sample before it and follows a sample of the
// same time).
void writeTraceCsv(const DriveTrace& trace, std::ostream& out);

}  // namespace sw::pic
