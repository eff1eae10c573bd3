/*
 * Hands the whole segment list to spinAll each frame with one shared speed, so the segments cannot
 * turn at different rates.
 */
#include "level/hazards/floor_segment_rotation.h"

#include "level/hazards/spin.h"

void FloorSegmentRotation::update() { hazards::spinAll(FloorSegment, hazards::kUpAxis, SpeedOfSegment); }

void FloorSegmentRotation::describe(sw::TypeBuilder<FloorSegmentRotation>& t) {
  t.field("FloorSegment", &FloorSegmentRotation::FloorSegment);
  t.field("SpeedOfSegment", &FloorSegmentRotation::SpeedOfSegment);
}
