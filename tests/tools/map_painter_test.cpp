// Maps and drives drawn, read back as PNG and checked where it matters: each place's mark at its
// projected position, the drive's line through the start, the marks of a drive where they happened.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <sstream>

#include "pictures/drive_trace.h"
#include "pictures/map_painter.h"
#include "support/runtime_fixture.h"

namespace {

using namespace sw::pic;

// Channels are promoted to int before the subtraction, so nothing wraps. The result runs from 0
// for equal colours to 765 for black against white.
int distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Floor rather than a plain cast, which rounds towards zero: a point at -0.5 becomes pixel -1,
// which Image::pixel reports as black, and not the picture's first column.
Rgb at(const Image& img, glm::vec2 p) { return img.pixel(int(std::floor(p.x)), int(std::floor(p.y))); }

// The picture as a reader gets it: written to a PNG file and read back.
Image roundTrip(const Image& img) {
  // Declared first so that the directory object lives through both the write and the read.
  sw::test::TempDir dir;
  const std::string file = dir.file("map.png");
  EXPECT_TRUE(img.savePng(file));
  auto back = Image::loadPng(file);
  EXPECT_TRUE(back);
  return back ? std::move(*back) : Image(1, 1);
}

// The parameter is the picture's side in pixels.
class MapPixels : public ::testing::TestWithParam<int> {};

TEST_P(MapPixels, PlacesAreMarkedWhereTheyAre) {
  const int size = GetParam();
  for (int level : {1, 2, 17, 50, 81, 100}) {
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, level);
    ASSERT_TRUE(map);
    MapOptions o;
    o.size = size;
    Image img = roundTrip(drawMap(*map, o));
    ASSERT_EQ(img.width(), size);
    MapProjection p = mapProjection(*map, o);
    // The mark radius used for the checks below: 4.5 px at size 512 and 9 px at 1024. The floor of
    // 3.5 would only matter for pictures under about 400 px.
    const double r = std::max(3.5, 9.0 * size / 1024);
    EXPECT_LE(distance(at(img, p.toPixel(map->finish.position)), palette::finish), 30) << "finish, level " << level;
    const glm::vec2 finish = p.toPixel(map->finish.position), start = p.toPixel(map->start.position);
    for (const Place& s : map->savePoints) {
      glm::vec2 q = p.toPixel(s.position);
      // Two marks closer than two radii can overlap, so a save point within 9 px of the start or
      // finish at size 512, or 18 px at 1024, is not checked.
      if (glm::length(q - finish) < 2 * r || glm::length(q - start) < 2 * r) continue;  // under another mark
      EXPECT_LE(distance(at(img, q), palette::savePoint), 30) << s.name << ", level " << level;
    }
    // The start is a ring: its colour one radius out from the start, the deck inside.
    EXPECT_LE(distance(at(img, start + glm::vec2(r, 0)), palette::start), 60) << "start, level " << level;
    // The whole level lies inside the picture, between the title and the legend.
    for (glm::vec2 corner : {map->boundsMin, map->boundsMax}) {
      // The bounds are already flat map coordinates, unlike the 3D positions projected above.
      glm::vec2 q = p.toPixel(corner);
      EXPECT_GE(q.x, 0);
      EXPECT_LE(q.x, size);
      // At size 512 the level has to stay between y 25.6 and y 460.8.
      EXPECT_GE(q.y, size * 0.05);
      EXPECT_LE(q.y, size * 0.9);
    }
  }
}

// The generator names the instances "512px" and "1024px" in place of plain indices.
INSTANTIATE_TEST_SUITE_P(Sizes, MapPixels, ::testing::Values(512, 1024),
                         [](const auto& info) { return std::to_string(info.param) + "px"; });

TEST(MapPixels, DeckShadedByHeight) {
  auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, 50);
  ASSERT_TRUE(map);
  // With a flat deck both ends of the scale would be the same height and the comparison below
  // would mean nothing.
  ASSERT_GT(map->highestTop - map->lowestTop, 1);
  Rgb low = heightColour(map->lowestTop, *map), high = heightColour(map->highestTop, *map);
  EXPECT_GT(low.r, high.r + 60) << "low decks are lighter than high ones";
}

// A drive along level 3's path: slow at first, then fast, a fall and a revive half way.
DriveTrace driveAlong(const LevelMap& map) {
  // The map needs a path and at least one save point, as both are indexed without a check. A path
  // of n points gives 1 + 4(n - 1) samples, 0.1 s apart. Speeds are assigned by position in the
  // path, not derived from the distance covered.
  DriveTrace t;
  t.level = map.level;
  double time = 0;
  glm::vec3 last = map.start.position;
  t.samples.push_back({time, last, 0});
  for (std::size_t i = 1; i < map.path.size(); ++i) {
    for (int k = 1; k <= 4; ++k) {
      // k / 4 steps through 0.25, 0.5, 0.75 and 1, so each segment ends exactly on its path point
      // and the next one does not repeat it.
      glm::vec3 p = map.path[i - 1] + (map.path[i] - map.path[i - 1]) * (k / 4.0f);
      time += 0.1;
      t.samples.push_back({time, p, i < map.path.size() / 2 ? 5.0f : 25.0f});
    }
  }
  const glm::vec3 mid = map.path[map.path.size() / 2];
  t.marks.push_back({TraceEvent::Fell, 1.0, mid + glm::vec3(0, -5, 0)});
  t.marks.push_back({TraceEvent::Revived, 2.0, map.savePoints.front().position});
  t.marks.push_back({TraceEvent::Finished, time, t.samples.back().position});
  return t;
}

TEST(TracePixels, LineColouredBySpeedThroughTheStartWithItsMarks) {
  auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, 3);
  ASSERT_TRUE(map);
  DriveTrace trace = driveAlong(*map);
  MapOptions o;
  // The options hold a pointer, so the trace has to outlive the calls that use them. The same
  // options go to drawMap and mapProjection so that the picture and the projection agree.
  o.trace = &trace;
  Image img = roundTrip(drawMap(*map, o));
  MapProjection p = mapProjection(*map, o);
  const float top = speedScaleTop(trace);
  // The fastest samples run at 25, and the colour scale ends exactly there.
  EXPECT_EQ(top, 25);
  // Inside the start ring the line shows, at the first sample's speed.
  EXPECT_LE(distance(at(img, p.toPixel(map->start.position)), speedColour(trace.samples[1].speed, top)), 40);
  // Slow and fast stretches in their colours, away from every mark.
  auto clearOfMarks = [&](glm::vec3 q) {
    // Distances are taken between projected points, so the 25 is in pixels whatever the level's
    // extent.
    for (const Place& s : map->savePoints)
      if (glm::length(p.toPixel(s.position) - p.toPixel(q)) < 25) return false;
    for (const TraceMark& m : trace.marks)
      if (glm::length(p.toPixel(m.position) - p.toPixel(q)) < 25) return false;
    return glm::length(p.toPixel(map->finish.position) - p.toPixel(q)) >= 25 &&
           glm::length(p.toPixel(map->start.position) - p.toPixel(q)) >= 25;
  };
  int checked = 0;
  // A stride of 7 shares no factor with the four samples per segment, so the checks fall on
  // differing points of the segments. The last sample is left out because the finish mark sits on
  // it.
  for (std::size_t i = 2; i + 1 < trace.samples.size(); i += 7) {
    const TraceSample& s = trace.samples[i];
    if (!clearOfMarks(s.position)) continue;
    EXPECT_LE(distance(at(img, p.toPixel(s.position)), speedColour(s.speed, top)), 40) << "sample " << i;
    ++checked;
  }
  // Keeps the test from passing when clearOfMarks has rejected nearly every sample.
  EXPECT_GT(checked, 5);
  EXPECT_LE(distance(at(img, p.toPixel(trace.marks[0].position)), palette::fell), 40) << "the fall's cross";
  EXPECT_LE(distance(at(img, p.toPixel(trace.marks[1].position)), palette::revived), 40) << "the revive's triangle";
}

TEST(TraceColours, ViridisFromDarkToYellowAndClamped) {
  EXPECT_EQ(speedColour(0, 20), (Rgb{68, 1, 84}));
  EXPECT_EQ(speedColour(20, 20), (Rgb{253, 231, 37}));
  // Speeds beyond either end of the scale take the colour of that end.
  EXPECT_EQ(speedColour(45, 20), speedColour(20, 20));
  EXPECT_EQ(speedColour(-3, 20), speedColour(0, 20));
  EXPECT_EQ(speedColour(5, 0), speedColour(0, 20)) << "a zero scale is not a division by zero";
  // Half of the scale, 10 of 20, pins the middle of the colour ramp as well as its ends.
  Rgb mid = speedColour(10, 20);
  EXPECT_EQ(mid, (Rgb{38, 130, 142}));
}

TEST(TraceCsv, SamplesAndMarksInTimeOrder) {
  DriveTrace t;
  // 4.25 is exact in binary, so one decimal is a true tie and rounds to the even digit, 4.2.
  t.samples = {{0.0, {0, 0.3f, 6}, 0}, {0.5, {0, 0.3f, 8}, 4.25f}, {1.0, {0, 0.3f, 12}, 9}};
  // The first mark falls between two samples and takes the speed of the earlier one. The second
  // comes after the last sample, so it is written once the samples have run out.
  t.marks = {{TraceEvent::Held, 0.7, {0, 0.3f, 9}}, {TraceEvent::Finished, 1.2, {0, 0.3f, 13}}};
  std::ostringstream out;
  writeTraceCsv(t, out);
  EXPECT_EQ(out.str(),
            "time,x,y,z,speed,event\n"
            "0.00,0.00,0.30,6.00,0.0,\n"
            "0.50,0.00,0.30,8.00,4.2,\n"
            "0.70,0.00,0.30,9.00,4.2,held\n"
            "1.00,0.00,0.30,12.00,9.0,\n"
            "1.20,0.00,0.30,13.00,9.0,finished\n");
}

TEST(PngFiles, UnwritablePathIsAnErrorAndBase64RoundsOut) {
  Image img(4, 4);
  std::string error;
  EXPECT_FALSE(img.savePng("/nonexistent/dir/map.png", &error));
  EXPECT_NE(error.find("/nonexistent/dir/map.png"), std::string::npos);
  EXPECT_FALSE(Image::loadPng("/nonexistent/map.png"));
  // A PNG file opens with a non-ASCII byte before these three letters, hence the offset of 1.
  EXPECT_EQ(img.pngBytes().substr(1, 3), "PNG");
  EXPECT_EQ(base64(""), "");
  // One, two and three input bytes cover both padding lengths and the unpadded group.
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  // Bytes above 0x7f show that base64 widens them as unsigned; sign extension would spill ones
  // into the neighbouring bytes' bits.
  EXPECT_EQ(base64("\xff\xfe\xfd\x00"), "//79");
}

}  // namespace
