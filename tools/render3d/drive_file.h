#pragma once
// A drive's poses as bytes, so that a ghost can be raced without re-simulating its replay: the
// level, the vehicle, whether and when it finished, and every sample (its time, the body's and
// each wheel's place and turn). "SWPOSES" and a format version first; little-endian throughout.
#include <optional>
#include <string>

#include "render3d/drive_watcher.h"

namespace sw::view {

std::string encodeDrive(const Drive& drive);
// Null, with the reason, for bytes that are not a drive of this format (cut short, another
// version, samples out of time order or not finite).
std::optional<Drive> decodeDrive(const std::string& bytes, std::string* error);

}  // namespace sw::view
