/*
 * Turns a content folder's tunings.json into a table of VehicleTuning that is read once and then
 * served from memory. A lookup by index asks the current world for its folder, and that folder's
 * table comes from TuningTables or, the first time, from the file. Both the file and plain text go
 * through tuningsFrom, which hands each list entry to parseOne. Bad input costs as little as it
 * can: a wrong field keeps its default, a wrong entry becomes a default tuning, and an unusable
 * document gives the default table. No path yields an empty table, which the index clamp relies
 * on.
 */
#include "runtime/vehicle/vehicle_tuning.h"

#include <cmath>
#include <map>

#include "platform/log.h"
#include "runtime/core/content_json.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/world.h"

namespace sw::rt {

namespace {

// The file is three levels deep; deeper text is not a tunings file.
constexpr JsonLimits kTuningsLimits{.maxBytes = 1u << 20, .maxDepth = 8};

using Json = nlohmann::json;

// Leaves `out` as it was when the key is absent (silently) or the value is unfit (with a warning),
// so the caller must have put the default there first. Both bounds are allowed: topSpeed takes
// 150, while 200 is refused and the default 30 stays.
void readFloat(const Json& j, const char* key, float& out, float lo, float hi, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
    log::warning("{}: {} must be a number from {} to {}; keeping {}", where, key, lo, hi, out);
    return;
  }
  out = it->get<float>();
}

// The three numbers are taken together or not at all, so a box never mixes file and default sizes.
// The array and its size are tested before the elements are indexed, and their type before
// get<float>(), which throws on a non-number.
void readVec3(const Json& j, const char* key, Vec3& out, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
      !(*it)[2].is_number() || (*it)[0].get<float>() <= 0 || (*it)[1].get<float>() <= 0 || (*it)[2].get<float>() <= 0) {
    log::warning("{}: {} must be three positive numbers", where, key);
    return;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// Returns a tuning even for an entry that is no object, so the entries after it keep their index.
VehicleTuning parseOne(const Json& j, const std::string& where) {
  VehicleTuning t;
  if (!j.is_object()) {
    log::warning("{}: not an object; using the default tuning", where);
    return t;
  }
  if (auto it = j.find("name"); it != j.end() && it->is_string()) t.name = it->get<std::string>();
  readFloat(j, "mass", t.mass, 50, 50000, where);
  readFloat(j, "topSpeed", t.topSpeed, 1, 150, where);
  readFloat(j, "reverseSpeed", t.reverseSpeed, 0.5f, 50, where);
  readFloat(j, "engineForce", t.engineForce, 100, 1e6f, where);
  readFloat(j, "brakeDeceleration", t.brakeDeceleration, 0.5f, 50, where);
  readFloat(j, "rollingResistance", t.rollingResistance, 0, 10, where);
  readFloat(j, "airDrag", t.airDrag, 0, 100, where);
  readFloat(j, "downforce", t.downforce, 0, 100, where);
  readFloat(j, "maxSteerAngle", t.maxSteerAngle, 1, 60, where);
  readFloat(j, "highSpeedSteerAngle", t.highSpeedSteerAngle, 0.5f, 60, where);
  readFloat(j, "steerRate", t.steerRate, 0.1f, 100, where);
  readVec3(j, "chassisSize", t.chassisSize, where);
  readFloat(j, "groundClearance", t.groundClearance, 0, 3, where);
  readFloat(j, "centerOfMassHeight", t.centerOfMassHeight, -2, 3, where);
  readFloat(j, "wheelRadius", t.wheelRadius, 0.05f, 3, where);
  readFloat(j, "wheelBase", t.wheelBase, 0.3f, 20, where);
  readFloat(j, "trackWidth", t.trackWidth, 0.3f, 10, where);
  readFloat(j, "suspensionRestLength", t.suspensionRestLength, 0.02f, 3, where);
  readFloat(j, "suspensionStiffness", t.suspensionStiffness, 1, 500, where);
  readFloat(j, "dampingCompression", t.dampingCompression, 0, 50, where);
  readFloat(j, "dampingRelaxation", t.dampingRelaxation, 0, 50, where);
  readFloat(j, "frictionSlip", t.frictionSlip, 0.05f, 50, where);
  readFloat(j, "rollInfluence", t.rollInfluence, 0, 1, where);
  readFloat(j, "airStability", t.airStability, 0, 50, where);
  if (auto it = j.find("drive"); it != j.end()) {
    std::string d = it->is_string() ? it->get<std::string>() : "";
    if (d == "rear") t.drive = DriveWheels::Rear;
    else if (d == "front") t.drive = DriveWheels::Front;
    else if (d == "all") t.drive = DriveWheels::All;
    else log::warning("{}: drive must be \"rear\", \"front\" or \"all\"", where);
  }
  return t;
}

// Numbered names, Default0 to Default10, tell these from a parsed entry without a name, which is
// called Default.
std::vector<VehicleTuning> defaults() {
  std::vector<VehicleTuning> out(kVehicleTuningCount);
  for (int i = 0; i < kVehicleTuningCount; ++i) out[static_cast<std::size_t>(i)].name = "Default" + std::to_string(i);
  return out;
}

std::vector<VehicleTuning> tuningsFrom(const JsonRead& read, const std::string& source) {
  if (!read.ok()) {
    log::warning("{}; using default tunings", read.error);
    return defaults();
  }
  const Json& j = read.doc;
  if (!j.is_object() || !j.contains("vehicles") || !j["vehicles"].is_array()) {
    log::warning("{}: not a tunings file (an object with a \"vehicles\" list); using defaults", source);
    return defaults();
  }
  std::vector<VehicleTuning> out;
  const Json& list = j["vehicles"];
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(parseOne(list[i], source + ": vehicles[" + std::to_string(i) + "]"));
  // A wrong count is reported but the list is kept: a file with 3 vehicles gives a table of 3, and
  // indexes 3 to 10 then land on the last one.
  if (out.size() != kVehicleTuningCount) {
    log::warning("{}: {} tunings instead of {}", source, out.size(), kVehicleTuningCount);
    if (out.empty()) return defaults();
  }
  return out;
}

// The tunings read in this run, by content folder.
struct TuningTables {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  std::map<std::string, std::vector<VehicleTuning>> byContentDir;
};

}  // namespace

std::vector<VehicleTuning> parseVehicleTunings(const std::string& text, const std::string& source) {
  return tuningsFrom(parseJsonText(text, source, kTuningsLimits), source);
}

// The result is stored even when it is the defaults, so a missing file is warned about once per
// folder and not at every physics step.
const std::vector<VehicleTuning>& vehicleTunings(const std::string& contentDir) {
  auto& tables = context().part<TuningTables>().byContentDir;
  auto it = tables.find(contentDir);
  if (it != tables.end()) return it->second;
  std::string path = contentDir.empty() ? std::string() : contentDir + "/vehicles/tunings.json";
  std::vector<VehicleTuning> table;
  JsonRead read = readJsonFile(path, kTuningsLimits);
  if (read.missing) {
    log::warning("no vehicle tunings at '{}'; using defaults", path);
    table = defaults();
  } else {
    table = tuningsFrom(read, path);
  }
  // The reference stays good while other folders are added, because a std::map does not move its
  // elements.
  return tables.emplace(contentDir, std::move(table)).first->second;
}

const std::vector<VehicleTuning>& vehicleTunings() {
  // Called every physics step: the folder's name is passed by reference, never copied.
  static const std::string kNoFolder;
  World* w = World::current();
  return vehicleTunings(w ? w->config().contentDir : kNoFolder);
}

const VehicleTuning& vehicleTuning(int index) {
  const auto& table = vehicleTunings();
  // With 11 tunings, -3 becomes 0 and 11 becomes 10.
  int i = index < 0 ? 0 : (index >= static_cast<int>(table.size()) ? static_cast<int>(table.size()) - 1 : index);
  return table[static_cast<std::size_t>(i)];
}

}  // namespace sw::rt
