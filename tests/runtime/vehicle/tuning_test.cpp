/*
 * Checks how vehicle tunings are read, from the shipped content and from broken text. A bad field
 * costs only that field, while text with no usable list gives eleven defaults; both leave a
 * warning that starts from the name passed as the second argument.
 */
#include <gtest/gtest.h>

#include "core_log_probe.h"
#include "runtime/vehicle/vehicle_tuning.h"

namespace sw::test {
namespace {

TEST(VehicleTunings, TheContentHoldsElevenDistinctTunings) {
  const auto& table = rt::vehicleTunings(STUNTWAY_CONTENT_DIR);
  ASSERT_EQ(table.size(), 11u);
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      EXPECT_NE(table[i].name, table[j].name);
      // Force over mass is compared, not each alone: doubling both would drive the same and does
      // not count as a difference.
      bool differ = table[i].topSpeed != table[j].topSpeed || table[i].engineForce / table[i].mass != table[j].engineForce / table[j].mass;
      EXPECT_TRUE(differ) << table[i].name << " and " << table[j].name;
    }
}

TEST(VehicleTunings, BadFieldsKeepTheirDefaultsAndSaySo) {
  LogProbe log;
  // Three fields are bad: a negative mass, an unknown drive word and a size with two numbers. The
  // good topSpeed beside them must survive.
  auto t = rt::parseVehicleTunings(
      R"({"vehicles": [{"name": "A", "mass": -5, "topSpeed": 31, "drive": "sideways", "chassisSize": [1, 2]}]})", "test");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].name, "A");
  EXPECT_EQ(t[0].topSpeed, 31);
  EXPECT_EQ(t[0].mass, rt::VehicleTuning{}.mass);
  EXPECT_EQ(t[0].drive, rt::VehicleTuning{}.drive);
  EXPECT_EQ(t[0].chassisSize, rt::VehicleTuning{}.chassisSize);
  EXPECT_TRUE(log.saw(LogLevel::Warning, "test: vehicles[0]: mass"));
  EXPECT_TRUE(log.saw(LogLevel::Warning, "drive must be"));
  // A short list is reported but not filled up: one tuning came back above.
  EXPECT_TRUE(log.saw(LogLevel::Warning, "1 tunings instead of 11"));
}

TEST(VehicleTunings, AnUnreadableFileGivesElevenDefaults) {
  for (const char* text : {"", "not json", "[1, 2]", R"({"vehicles": 3})", R"({"vehicles": []})"}) {
    LogProbe log;
    auto t = rt::parseVehicleTunings(text, "bad");
    EXPECT_EQ(t.size(), 11u) << text;
    EXPECT_TRUE(log.saw(LogLevel::Warning, "bad")) << text;
  }
  EXPECT_EQ(rt::vehicleTunings("/nonexistent").size(), 11u);
}

TEST(VehicleTunings, DeepNestingIsRefusedNotFollowed) {
  // The opening brace is level 1 and the list at column 14 is level 2, so the seventh extra
  // bracket, at column 21, is the first at level 9.
  std::string deep = R"({"vehicles": [)" + std::string(5000, '[') + std::string(5000, ']') + "]}";
  LogProbe log;
  auto t = rt::parseVehicleTunings(deep, "deep");
  ASSERT_EQ(t.size(), 11u);
  EXPECT_EQ(t[0].mass, rt::VehicleTuning{}.mass);
  EXPECT_TRUE(log.saw(LogLevel::Warning, "deep: nested deeper than 8 levels at line 1, column 21"));
}

}  // namespace
}  // namespace sw::test
