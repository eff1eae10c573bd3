// Where the maps' labels go: on every level's map, and over a drive, no label covers another or
// a mark, and each stays in the map beside its thing; a label with no room is a numbered note.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "pictures/label_layout.h"
#include "pictures/map_painter.h"

namespace {

using namespace sw::pic;

std::string describe(const MapLabels::Label& l) {
  return "'" + l.text + "' at (" + std::to_string(int(l.box.left)) + ", " + std::to_string(int(l.box.top)) + ")";
}

// Every label clear of every other and of every mark, inside the map's area.
void expectClear(const MapLabels& m, const std::string& where) {
  for (std::size_t i = 0; i < m.labels.size(); ++i) {
    const MapLabels::Label& a = m.labels[i];
    EXPECT_TRUE(a.box.inside(m.area)) << where << ": " << describe(a) << " leaves the map";
    for (std::size_t j = i + 1; j < m.labels.size(); ++j)
      EXPECT_FALSE(a.box.overlaps(m.labels[j].box)) << where << ": " << describe(a) << " covers " << describe(m.labels[j]);
    for (const Box& mark : m.marks)
      EXPECT_FALSE(a.box.overlaps(mark)) << where << ": " << describe(a) << " covers a mark at ("
                                         << int(mark.left) << ", " << int(mark.top) << ")";
  }
}

class EveryLevelsMap : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevelsMap, LabelsCoverNoLabelAndNoMark) {
  for (int level = 1; level <= 100; ++level) {
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, level);
    ASSERT_TRUE(map) << level;
    MapOptions o;
    o.size = GetParam();
    const MapLabels m = mapLabels(*map, o);
    const std::string where = "level " + std::to_string(level) + " at " + std::to_string(o.size) + " px";
    expectClear(m, where);
    // Every hazard, gap and save point is named, beside the map or in a note.
    const std::size_t named = 2 + map->savePoints.size() + map->hazards.size() + map->gaps.size();
    EXPECT_EQ(m.labels.size(), named) << where;
    std::size_t notes = 0;
    for (const auto& l : m.labels) notes += l.note;
    EXPECT_EQ(notes, m.notes.size()) << where;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryLevelsMap, ::testing::Values(1024, 768));

// Over a drive its marks are kept clear too: the finished square on the finish, a stand at each
// save point, a fall and a revive beside them (where they crowd the labels most).
TEST(DriveLabels, TheDrivesMarksAreKeptClear) {
  for (int level : {1, 2, 3}) {
    auto map = loadLevelMap(STUNTWAY_CONTENT_DIR, level);
    ASSERT_TRUE(map);
    DriveTrace trace;
    trace.level = level;
    trace.samples.push_back({0, map->start.position, 0});
    trace.samples.push_back({30, map->finish.position, 10});
    double t = 1;
    for (const Place& s : map->savePoints) {
      trace.marks.push_back({TraceEvent::Held, t++, s.position + glm::vec3(3, 0, 2)});
      trace.marks.push_back({TraceEvent::Fell, t++, s.position + glm::vec3(-6, 0, 0)});
      trace.marks.push_back({TraceEvent::Revived, t++, s.position});
    }
    trace.marks.push_back({TraceEvent::Finished, 30, map->finish.position});
    MapOptions o;
    o.trace = &trace;
    const MapLabels m = mapLabels(*map, o);
    EXPECT_EQ(m.marks.size(), 2 + map->savePoints.size() + trace.marks.size());
    expectClear(m, "the drive of level " + std::to_string(level));
  }
}

glm::dvec2 smallNote(int) { return {6, 8}; }

LabelRequest request(const char* text, glm::dvec2 at) { return LabelRequest{text, 40, 10, 8, at, 5, {1, 0}}; }

// The layout itself: the preferred side first, another side when a mark takes that one.
TEST(LabelLayout, PreferredSideThenAnother) {
  const Box area{0, 0, 200, 200};
  const std::vector<Box> marks{{118, 40, 170, 60}};
  const auto placed = placeLabels({request("alone", {50, 20}), request("beside", {110, 50})}, marks, area, smallNote);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].request, 0u);
  EXPECT_EQ(placed[0].note, 0);
  EXPECT_GT(placed[0].box.left, 50) << "right of its thing, as preferred";
  EXPECT_NEAR((placed[0].box.top + placed[0].box.bottom) / 2, 20, 0.01);
  EXPECT_EQ(placed[1].request, 1u);
  EXPECT_EQ(placed[1].note, 0);
  EXPECT_FALSE(placed[1].box.overlaps(marks[0]));
  EXPECT_FALSE(placed[1].box.overlaps(placed[0].box));
}

// Things in holes too small for their texts: each gets a note, numbered in request order, its
// number in the hole beside the thing; a label that fits still comes first.
TEST(LabelLayout, NoRoomMakesNumberedNotes) {
  const Box area{0, 0, 300, 100};
  // Marks everywhere but two holes 36 px wide round (50, 50) and (150, 50), and a free strip
  // from x 220 on.
  const std::vector<Box> marks{{0, 0, 220, 32},   {0, 68, 220, 100}, {0, 32, 32, 68},
                               {68, 32, 132, 68}, {168, 32, 220, 68}};
  const auto placed =
      placeLabels({request("first", {50, 50}), request("second", {150, 50}), request("free", {250, 50})}, marks, area,
                  smallNote);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].request, 2u);
  EXPECT_EQ(placed[0].note, 0);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(placed[i].request, i - 1);
    EXPECT_EQ(placed[i].note, int(i));
    EXPECT_DOUBLE_EQ(placed[i].box.right - placed[i].box.left, 6);
    for (const Box& m : marks) EXPECT_FALSE(placed[i].box.overlaps(m));
  }
}

// A label never leaves the area: near an edge it goes to the side that has room.
TEST(LabelLayout, NearAnEdgeTheLabelTurnsInward) {
  const Box area{0, 0, 100, 100};
  const auto placed = placeLabels({LabelRequest{"edge", 30, 10, 8, {95, 50}, 3, {1, 0}}}, {}, area, smallNote);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].note, 0);
  EXPECT_TRUE(placed[0].box.inside(area));
  EXPECT_LT(placed[0].box.right, 95);
}

}  // namespace
