/*
 * Plays movies through the static Movie functions and checks when the game is held and when it
 * runs again. The fixture adds a movie system to the world and counts game updates with a Counter,
 * which stands still during a movie. The remaining tests load the catalogue from a temporary
 * directory, or play with no movie system or no catalogue.
 */
#include <fstream>

#include "platform/movie.h"
#include "runtime/core/log_capture.h"
#include "runtime/ui/movie_system.h"
#include "support/runtime_fixture.h"
#include "ui_world.h"

namespace sw::test {
namespace {

class Counter : public Behaviour {
 public:
  int updates = 0;
  void update() override { ++updates; }
};

rt::MovieSettings catalogue() {
  rt::MovieSettings s;
  // With a catalogue, a name that is not in it counts as a missing file, as outro.mp4 does below.
  s.hasCatalogue = true;
  s.lengths["intro.mp4"] = 0.5f;  // 30 frames of 1/60 s
  return s;
}

class MovieTest : public UiWorld {
 protected:
  MovieTest() {
    world.addSystem(&movie);
    counter = GameObject::create("Game")->addComponent<Counter>();
    step();  // start() runs; counter->updates is 1
  }
  // Runs before the movie member is destroyed, so the world, which belongs to the base class and
  // lives longer, keeps no pointer to it.
  ~MovieTest() override { world.removeSystem(&movie); }

  rt::MovieSystem movie{catalogue()};
  Counter* counter;
};

TEST_F(MovieTest, AMovieHoldsTheGameUntilItsLengthHasPassed) {
  Movie::play("intro.mp4", true);
  EXPECT_TRUE(Movie::isPlaying());
  const long frame = Time::frameCount();
  // One frame short of the movie's 0.5 s * 60 = 30 frames.
  step(29);
  EXPECT_TRUE(Movie::isPlaying());
  EXPECT_EQ(counter->updates, 1);
  EXPECT_EQ(Time::frameCount(), frame);
  step();
  EXPECT_FALSE(Movie::isPlaying());
  EXPECT_EQ(counter->updates, 1);  // the movie's last frame is still its own
  step();
  EXPECT_EQ(counter->updates, 2);
  EXPECT_EQ(Time::frameCount(), frame + 1);
}

TEST_F(MovieTest, ATouchSkipsASkippableMovie) {
  Movie::play("intro.mp4", true);
  // Far short of 30 frames, so only the touch can end the movie.
  step(5);
  touch(0, {400, 300}, TouchPhase::Began);
  step();
  EXPECT_FALSE(Movie::isPlaying());
  EXPECT_EQ(counter->updates, 1);
  step();
  EXPECT_EQ(counter->updates, 2);
}

TEST_F(MovieTest, AFingerAlreadyDownOrAnUnskippableMovieDoesNotSkip) {
  touch(0, {400, 300}, TouchPhase::Began);
  step();
  Movie::play("intro.mp4", true);
  // The finger went down before the movie started, and a move is not a new press.
  touch(0, {420, 300}, TouchPhase::Moved);
  step(3);
  EXPECT_TRUE(Movie::isPlaying());
  touch(0, {420, 300}, TouchPhase::Ended);
  step();
  // Now unskippable, so even the new press of finger 1 leaves it playing.
  Movie::play("intro.mp4", false);
  touch(1, {400, 300}, TouchPhase::Began);
  step();
  EXPECT_TRUE(Movie::isPlaying());
}

TEST_F(MovieTest, AMissingFileIsLoggedAndEndsAtOnce) {
  const std::size_t from = rt::logRecordCount();
  Movie::play("outro.mp4", true);
  // Already over before any frame has run, so the next step is an ordinary game frame and takes
  // the count from 1 to 2.
  EXPECT_FALSE(Movie::isPlaying());
  EXPECT_TRUE(logged(LogLevel::Warning, "movie 'outro.mp4' not found", from));
  step();
  EXPECT_EQ(counter->updates, 2);
}

TEST_F(MovieTest, TheMovieClockIsRealTime) {
  // A clock that followed the time scale would stand still here and the movie would never end.
  world.setTimeScale(0);
  Movie::play("intro.mp4", true);
  step(30);
  EXPECT_FALSE(Movie::isPlaying());
}

TEST(MovieSettingsTest, TheCatalogueComesFromMoviesJson) {
  TempDir dir;
  {
    // A directory without the file gives settings without a catalogue.
    rt::MovieSettings none = rt::MovieSettings::load(dir.path());
    EXPECT_FALSE(none.hasCatalogue);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before load()
  // reads it. The entry with text for a length is dropped with a warning and the other one is
  // kept.
  std::ofstream(dir.file("movies.json")) << R"({"intro.mp4": 12.5, "bad.mp4": "long"})";
  const std::size_t from = rt::logRecordCount();
  rt::MovieSettings s = rt::MovieSettings::load(dir.path());
  EXPECT_TRUE(s.hasCatalogue);
  EXPECT_EQ(s.lengths.at("intro.mp4"), 12.5f);
  EXPECT_EQ(s.lengths.count("bad.mp4"), 0u);
  EXPECT_TRUE(logged(LogLevel::Warning, "bad.mp4", from));
  // Opening the stream again replaces the old content. Text that does not parse leaves no
  // catalogue at all.
  std::ofstream(dir.file("movies.json")) << "{not json";
  const std::size_t badFrom = rt::logRecordCount();
  EXPECT_FALSE(rt::MovieSettings::load(dir.path()).hasCatalogue);
  EXPECT_TRUE(logged(LogLevel::Warning, dir.file("movies.json") + ": parse error at line 1, column 3", badFrom));
}

TEST(MoviePlayerTest, WithoutAPlayerAMovieIsLoggedAndSkipped) {
  ASSERT_EQ(Movie::player(), nullptr);
  const std::size_t from = rt::logRecordCount();
  Movie::play("intro.mp4");
  EXPECT_FALSE(Movie::isPlaying());
  EXPECT_TRUE(logged(LogLevel::Warning, "no movie player", from));
}

TEST(MoviePlayerTest, WithoutACatalogueEveryMoviePlaysTheDefaultLength) {
  rt::World world{rt::WorldConfig{}};
  rt::MovieSettings s;
  // 0.1 s is 6 frames of 1/60 s: still playing after 5, over after one more.
  s.defaultSeconds = 0.1f;
  rt::MovieSystem movie(s);
  world.addSystem(&movie);
  Movie::play("anything.mp4");
  world.runFrames(5);
  EXPECT_TRUE(Movie::isPlaying());
  world.runFrames(1);
  EXPECT_FALSE(Movie::isPlaying());
}

}  // namespace
}  // namespace sw::test
