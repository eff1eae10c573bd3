// A drive's poses written as bytes read back as they were, and bytes that are not such a drive
// refused with the reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "render3d/drive_file.h"

namespace {

using sw::view::Drive;

// Values change from sample to sample, so a mixed-up order shows. The seconds have more digits
// than a float holds, and the last sample has two wheels, so records differ in wheel count.
Drive sampleDrive() {
  Drive d;
  d.level = 42;
  d.vehicle = 7;
  d.completed = true;
  d.seconds = 12.3456789;
  for (int i = 0; i < 5; ++i) {
    sw::view::CarPose p;
    p.tuning = 7;
    p.body = {{float(i), 1.5f, -2.0f * i}, glm::normalize(sw::Quat(1, 0, 0.1f * i, 0))};
    p.boxCentre = {0, 0.8f, 0.1f};
    p.boxSize = {1.7f, 1.1f, 4.0f};
    p.wheelCount = i == 4 ? 2 : 4;
    for (int w = 0; w < p.wheelCount; ++w) p.wheels[w] = {{float(w), 0.3f, float(i)}, sw::Quat(0, 1, 0, 0)};
    d.poses.add(i / 60.0, p);
  }
  return d;
}

TEST(DriveFile, ADriveReadsBackAsItWasWritten) {
  const Drive d = sampleDrive();
  std::string error;
  auto back = sw::view::decodeDrive(sw::view::encodeDrive(d), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->level, 42);
  EXPECT_EQ(back->vehicle, 7);
  EXPECT_TRUE(back->completed);
  EXPECT_DOUBLE_EQ(back->seconds, d.seconds);
  ASSERT_EQ(back->poses.size(), d.poses.size());
  for (std::size_t i = 0; i < d.poses.size(); ++i) {
    // Comparisons are exact, since the bytes should carry the very values. Wheels past wheelCount
    // are left out.
    const auto &a = d.poses.samples()[i], &b = back->poses.samples()[i];
    EXPECT_DOUBLE_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.pose.tuning, b.pose.tuning);
    EXPECT_EQ(a.pose.body.position, b.pose.body.position);
    EXPECT_EQ(a.pose.body.rotation, b.pose.body.rotation);
    EXPECT_EQ(a.pose.boxSize, b.pose.boxSize);
    EXPECT_EQ(a.pose.wheelCount, b.pose.wheelCount);
    for (int w = 0; w < a.pose.wheelCount; ++w) EXPECT_EQ(a.pose.wheels[w].position, b.pose.wheels[w].position);
  }
  // Encoding again also covers written fields not compared above, such as the box centre or the
  // wheels' rotations if the format holds them.
  EXPECT_EQ(sw::view::encodeDrive(*back), sw::view::encodeDrive(d));
}

TEST(DriveFile, BytesThatAreNotADriveAreRefusedWithTheReason) {
  const std::string good = sw::view::encodeDrive(sampleDrive());
  // Takes the bytes by value, so each case damages its own copy of the good drive. The number goes
  // in with the host's byte order.
  auto put32 = [](std::string b, std::size_t at, std::uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t nanBits;
  std::memcpy(&nanBits, &nan, 4);
  // The first sample's time sits after the header: magic 8, version, level, vehicle, completed
  // 4 each, seconds 8, count 4.
  const std::size_t firstSample = 8 + 16 + 8 + 4;
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Offsets count from the start of the bytes: the sample count is at 32 and the first sample at
  // 36. Its body position begins 12 bytes in, at 48; past 28 bytes of position and rotation and 24
  // of box centre and size, the wheel count is at 100. The not-a-number case overwrites the
  // position's x.
  const Case cases[] = {
      {"empty", "", "no SWPOSES"},
      {"a replay", "SWREPLAY....", "no SWPOSES"},
      {"another version", put32(good, 8, 2), "format version 2; this program reads version 1"},
      {"cut short", good.substr(0, good.size() - 3), "cut short"},
      {"bytes after the end", good + "x", "cut short"},
      {"a sample count past the bytes", put32(good, 8 + 16 + 8, 1000), "cut short"},
      {"a huge sample count", put32(good, 8 + 16 + 8, 0xffffffffu), "cut short"},
      {"a position not a number", put32(good, firstSample + 8 + 4, nanBits), "cut short"},
      {"more wheels than a car", put32(good, firstSample + 8 + 4 + 28 + 24, 9), "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so a reason left by the one before cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(sw::view::decodeDrive(c.bytes, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
