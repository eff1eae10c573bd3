/*
 * Names trace events and merges a drive's samples and marks into one CSV table.
 */
#include "pictures/drive_trace.h"

#include <fmt/format.h>

namespace sw::pic {

const char* traceEventName(TraceEvent e) {
  switch (e) {
    case TraceEvent::Fell: return "fell";
    case TraceEvent::Revived: return "revived";
    case TraceEvent::Held: return "held";
    case TraceEvent::Finished: return "finished";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

void writeTraceCsv(const DriveTrace& trace, std::ostream& out) {
  out << "time,x,y,z,speed,event\n";
  auto row = [&](double t, glm::vec3 p, float speed, const char* event) {
    out << fmt::format("{:.2f},{:.2f},{:.2f},{:.2f},{:.1f},{}\n", t, p.x, p.y, p.z, speed, event);
  };
  // This index only moves forward, so both lists must already be sorted by time; an early mark
  // stored behind a later one would be written late.
  std::size_t m = 0;
  // Marks ahead of the first sample are written with speed 0.
  float lastSpeed = 0;
  for (const TraceSample& s : trace.samples) {
    for (; m < trace.marks.size() && trace.marks[m].time < s.time; ++m)
      row(trace.marks[m].time, trace.marks[m].position, lastSpeed, traceEventName(trace.marks[m].event));
    row(s.time, s.position, s.speed, "");
    lastSpeed = s.speed;
  }
  for (; m < trace.marks.size(); ++m)
    row(trace.marks[m].time, trace.marks[m].position, lastSpeed, traceEventName(trace.marks[m].event));
}

}  // namespace sw::pic
