// `stuntway map`: a level's map written as a PNG a reader can open, and its argument errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "pictures/map_painter.h"
#include "program_run.h"
#include "support/runtime_fixture.h"

namespace {

using sw::test::runStuntway;

// The picture is checked against a projection worked out anew from the same level, so a map of
// another level or drawn at another scale misses the finish.
TEST(MapCommand, WritesTheLevelsMapAtTheAskedSize) {
  sw::test::TempDir dir;
  const std::string file = dir.file("level81.png");
  auto r = runStuntway("map 81 --size 800 --out " + file);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(file), std::string::npos) << "it says where the map went";
  auto img = sw::pic::Image::loadPng(file);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 800);
  EXPECT_EQ(img->height(), 800);
  auto map = sw::pic::loadLevelMap(STUNTWAY_CONTENT_DIR, 81);
  ASSERT_TRUE(map);
  sw::pic::MapOptions o;
  // The size has to equal the --size given above, or toPixel answers for a picture of other
  // dimensions.
  o.size = 800;
  glm::vec2 f = sw::pic::mapProjection(*map, o).toPixel(map->finish.position);
  // The match is exact: the pixel at the finish position must be the plain palette colour, with no
  // blending.
  EXPECT_EQ(img->pixel(int(f.x), int(f.y)), sw::pic::palette::finish);
}

struct BadMap {
  const char* args;
  int code;
  const char* message;
};
// GoogleTest finds this by argument lookup and names a failing case by its arguments.
void PrintTo(const BadMap& c, std::ostream* os) { *os << c.args; }

class MapArguments : public ::testing::TestWithParam<BadMap> {};

// The output option follows the case's arguments, so the empty case lacks the level alone.
TEST_P(MapArguments, ExitWithAClearMessage) {
  sw::test::TempDir dir;
  auto r = runStuntway(std::string("map ") + GetParam().args + " --out " + dir.file("m.png"));
  EXPECT_EQ(r.code, GetParam().code) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
}

// 0 and 101 lie just outside the range of levels, and 100 is under the least size of 256.
INSTANTIATE_TEST_SUITE_P(Cases, MapArguments,
                         ::testing::Values(BadMap{"0", 2, "levels are 1 to 100"}, BadMap{"101", 2, "levels are 1 to 100"},
                                           BadMap{"5 --size 100", 2, "--size is 256 to 4096"},
                                           BadMap{"", 2, "LEVEL"},
                                           BadMap{"5 --content /nonexistent", 2,
                                                  "the content folder /nonexistent cannot be used: no such folder"}));

// The arguments are good here and the writing fails, so the code is 1 and not the 2 of the bad
// arguments above.
TEST(MapCommand, AnUnwritableFileIsAFailure) {
  auto r = runStuntway("map 3 --out /nonexistent/dir/m.png");
  EXPECT_EQ(r.code, 1) << r.out;
  // The system's reason, not the picture library's.
  EXPECT_NE(r.out.find("cannot write /nonexistent/dir/m.png: No such file or directory"), std::string::npos) << r.out;
}

}  // namespace
