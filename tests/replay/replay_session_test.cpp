// A session recorded in this process and re-simulated by the runner: every step's whole-state
// hash, the end and the stored values must come out as recorded; a changed input is found at
// the step it changes.
#include <vector>

#include <gtest/gtest.h>

#include "level/game_manager.h"
#include "platform/ui.h"
#include "replay/recorder.h"
#include "replay/replay_runner.h"
#include "replay/state_hash.h"
#include "platform/vehicle.h"
#include "runtime/input/input_system.h"
#include "runtime/vehicle/autopilot/autopilot.h"
#include "support/game_fixture.h"

namespace {

class ReplaySession : public sw::test::EngineTest {
 protected:
  // Records what `session` does on the fixture's engine; the whole-state hash of every step
  // lands in `recorded`.
  replay::File record(const std::function<void(replay::Recorder&)>& session) {
    replay::Recorder recorder(engine(), {.mode = "test", .program = "test"});
    recorder.onStep = [&](long, std::uint64_t) { recorded.push_back(recorder.hasher().whole()); };
    recorder.begin();
    session(recorder);
    recorder.finish();
    replay::File f = recorder.file();
    levelFiles.clear();
    for (int level : recorder.levels())
      if (auto lf = recorder.levelFile(level)) levelFiles.push_back(*lf);
    stop();  // the runner's engine is the only one, as in a process of its own
    return f;
  }

  // Re-simulates `file`; the whole-state hash of every step lands in `replayed`.
  replay::Verdict replayOf(replay::File file) {
    replayed.clear();
    std::string error;
    auto runner = replay::ReplayRunner::open(std::move(file), {.program = "test"}, &error);
    if (!runner) {
      ADD_FAILURE() << error;
      return {};
    }
    runner->onStep = [&](const replay::StepInfo&) { replayed.push_back(runner->hasher().whole()); };
    runner->runToEnd();
    return runner->verdict();
  }

  void press(const std::string& path) {
    auto* o = sw::GameObject::findPath(path);
    auto* b = o ? o->getComponent<sw::Button>() : nullptr;
    ASSERT_TRUE(b && b->click()) << path << " does not take a tap";
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world().step();
  }
  void console(const std::string& line) {
    auto r = engine().console().execute(line);
    ASSERT_EQ(r.code, sw::rt::CommandResult::Ok) << line << ": " << r.message;
  }

  std::vector<std::uint64_t> recorded, replayed;
  std::vector<replay::File> levelFiles;
};

// Touches, a pause, a level completed and a change of level, a fall after a save point revived
// by a video: console lines, direct button taps, queued touches and world steps in one session.
void playSession(sw::rt::Engine& engine, replay::Recorder& r) {
  auto run = [&](const std::string& line) {
    auto result = engine.console().execute(line);
    EXPECT_EQ(result.code, sw::rt::CommandResult::Ok) << line << ": " << result.message;
  };
  auto steps = [&](int n) {
    for (int i = 0; i < n; ++i) engine.world().step();
  };
  auto press = [&](const std::string& path) {
    auto* o = sw::GameObject::findPath(path);
    auto* b = o ? o->getComponent<sw::Button>() : nullptr;
    EXPECT_TRUE(b && b->click()) << path;
  };
  auto shown = [](const char* path) {
    auto* o = sw::GameObject::findPath(path);
    return o && o->activeInHierarchy() && o->transform().localScale().x > 0;
  };
  run("prefs set introdone 1");
  r.launched();
  engine.launch();
  steps(200);
  run("level 2");
  run("vehicle autopilot on");
  steps(120);
  auto* input = sw::rt::InputSystem::current();
  input->queueTouch(0, {300, 400}, sw::TouchPhase::Began);
  steps(3);
  input->queueTouch(0, {340, 400}, sw::TouchPhase::Moved);
  steps(3);
  input->queueTouch(0, {340, 400}, sw::TouchPhase::Ended);
  steps(30);
  press("/OurCanvas/HUD/PauseButton");
  steps(60);
  press("/OurCanvas/Pause/Panel/Resume");
  steps(30);
  run("vehicle to LC_Trigger");
  steps(120);
  press("/OurCanvas/DoubleRewardOffer/Panel/NoThanks");
  steps(240);
  press("/OurCanvas/LevelComplete/Panel/Next");
  steps(600);
  run("level 3");
  ASSERT_TRUE(GameManager::Instance && GameManager::Instance->CurrentLevelObj);
  EXPECT_EQ(GameManager::Instance->CurrentLevelObj->name(), "Level_3");
  r.engaged();
  if (auto* v = sw::VehicleController::driven())
    if (auto* pilot = v->gameObject()->getComponent<sw::rt::Autopilot>()) pilot->engage();
  steps(60);
  run("vehicle to SavePoint 0");
  steps(5);
  run("vehicle to LF_Trigger");
  steps(90);
  EXPECT_TRUE(shown("/OurCanvas/Revive")) << "the fall after the save point offers a revive";
  press("/OurCanvas/Revive/Panel/ReviveVideo");
  steps(6 * 60 + 30);
  EXPECT_FALSE(shown("/OurCanvas/Revive")) << "the video revived the vehicle";
  EXPECT_EQ(GameManager::Instance->CurrentGameState, GameManager::GameState::GamePlay);
  run("vehicle autopilot on");
  steps(240);
}

TEST_F(ReplaySession, EveryStepOfASessionReplaysToTheSameStateAndEnd) {
  const replay::File file = record([&](replay::Recorder& r) { playSession(engine(), r); });
  // What the session was made of reached the file as inputs.
  auto has = [&](replay::Event::Kind k, const std::string& text = "") {
    return std::any_of(file.events.begin(), file.events.end(),
                       [&](const replay::Event& e) { return e.kind == k && (text.empty() || e.text == text); });
  };
  EXPECT_TRUE(has(replay::Event::Kind::Touch));
  EXPECT_TRUE(has(replay::Event::Kind::Click, "/OurCanvas/Revive/Panel/ReviveVideo"));
  EXPECT_TRUE(has(replay::Event::Kind::Click, "/OurCanvas/HUD/PauseButton"));
  EXPECT_TRUE(has(replay::Event::Kind::Line, "level 3"));
  EXPECT_TRUE(has(replay::Event::Kind::Launch));
  ASSERT_EQ(file.stepHashes.size(), recorded.size());
  EXPECT_EQ(static_cast<long>(recorded.size()), file.end.steps);

  const replay::Verdict v = replayOf(file);
  EXPECT_TRUE(v.same) << v.what;
  EXPECT_EQ(v.firstDifference, -1);
  EXPECT_EQ(v.stateHash, file.end.stateHash);
  EXPECT_TRUE(v.valueDifferences.empty()) << v.valueDifferences.front();
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < recorded.size(); ++i)
    ASSERT_EQ(replayed[i], recorded[i]) << "the state after step " << i << " differs";
}

// An input given later than recorded: the replay says at which step the state first differs,
// which is the step the moved input came before (its effect is seen after that step).
TEST_F(ReplaySession, AMovedInputIsFoundAtTheStepItWasRecordedBefore) {
  replay::File file = record([&](replay::Recorder& r) { playSession(engine(), r); });
  auto pause = std::find_if(file.events.begin(), file.events.end(), [](const replay::Event& e) {
    return e.kind == replay::Event::Kind::Click && e.text == "/OurCanvas/HUD/PauseButton";
  });
  ASSERT_NE(pause, file.events.end());
  const long at = pause->step;
  pause->step += 20;  // still before the resume
  std::stable_sort(file.events.begin(), file.events.end(),
                   [](const replay::Event& a, const replay::Event& b) { return a.step < b.step; });
  const replay::Verdict v = replayOf(file);
  EXPECT_FALSE(v.same);
  EXPECT_EQ(v.firstDifference, at) << v.what;
  EXPECT_NE(v.what.find("frame " + std::to_string(at)), std::string::npos) << v.what;
  ASSERT_GT(replayed.size(), static_cast<std::size_t>(at));
  for (long i = 0; i < at; ++i) ASSERT_EQ(replayed[i], recorded[i]) << "step " << i << ", before the moved input";
}

// Each level started has a file of its own: the run from the start to the end of that level's
// span, checked there; the last level's span ends with the run.
TEST_F(ReplaySession, EachLevelsFileReplaysToTheEndOfItsSpan) {
  const replay::File file = record([&](replay::Recorder& r) { playSession(engine(), r); });
  const std::vector<replay::File> levels = levelFiles;
  ASSERT_EQ(levels.size(), 2u);
  const replay::File& two = levels[0];
  const replay::File& three = levels[1];
  EXPECT_EQ(two.end.level, 2);
  EXPECT_EQ(three.end.level, 3);
  EXPECT_LT(two.end.focusFrom, two.end.focusTo);
  EXPECT_EQ(two.end.steps, two.end.focusTo + 1);
  EXPECT_LE(two.end.focusTo, three.end.focusFrom) << "level 2's span ends as level 3 starts";
  EXPECT_LT(two.end.steps, file.end.steps);
  EXPECT_LT(two.events.size(), file.events.size());
  EXPECT_EQ(two.stepHashesFrom, two.end.focusFrom) << "a byte a step for the level's own steps";
  EXPECT_EQ(two.stepHashes.size(), static_cast<std::size_t>(two.end.steps - two.end.focusFrom));
  EXPECT_EQ(three.end.steps, file.end.steps);
  EXPECT_EQ(three.end.stateHash, file.end.stateHash);
  for (const replay::File& level : levels) {
    const replay::Verdict v = replayOf(level);
    EXPECT_TRUE(v.same) << "level " << level.end.level << ": " << v.what;
    EXPECT_EQ(v.steps, level.end.steps);
    EXPECT_TRUE(v.valueDifferences.empty());
  }
}

// Before a level's span its file keeps only the whole-state checkpoints: a change there is found
// at the first checkpoint after it, with the span it may have begun in.
TEST_F(ReplaySession, AChangeBeforeALevelsSpanIsFoundAtTheNextCheckpoint) {
  record([&](replay::Recorder& r) { playSession(engine(), r); });
  replay::File three = levelFiles.at(1);
  auto pause = std::find_if(three.events.begin(), three.events.end(), [](const replay::Event& e) {
    return e.kind == replay::Event::Kind::Click && e.text == "/OurCanvas/HUD/PauseButton";
  });
  ASSERT_NE(pause, three.events.end());
  const long at = pause->step;
  ASSERT_LT(at, three.end.focusFrom) << "the pause is in level 2, before level 3's span";
  pause->step += 20;
  std::stable_sort(three.events.begin(), three.events.end(),
                   [](const replay::Event& a, const replay::Event& b) { return a.step < b.step; });
  const replay::Verdict v = replayOf(three);
  EXPECT_FALSE(v.same);
  const int every = three.checkpointEvery;
  EXPECT_EQ(v.firstDifference, (at / every + 1) * every - 1) << v.what;
  EXPECT_EQ(v.firstDifferenceWithin, every - 1);
}

// A minute of driving is a few kilobytes: a byte of hash a step and the inputs.
TEST_F(ReplaySession, AMinuteOfDrivingIsUnder8Kilobytes) {
  const replay::File file = record([&](replay::Recorder&) {
    console("prefs set introdone 1");
    console("launch");
    console("level 9");
    console("vehicle autopilot on");
    for (int i = 0; i < 60 * 60; ++i) world().step();
  });
  EXPECT_GE(file.end.steps, 3600);
  EXPECT_LT(replay::encode(file).size(), 8u * 1024) << "one minute of a level's drive";
}

// What a crash handler writes: the session so far, which replays to the state it had then.
TEST_F(ReplaySession, TheSessionSoFarReplaysToWhereItWas) {
  replay::File soFar;
  record([&](replay::Recorder& r) {
    console("prefs set introdone 1");
    r.launched();
    engine().launch();
    steps(100);
    console("level 5");
    console("vehicle autopilot on");
    steps(200);
    EXPECT_EQ(replay::Recorder::active(), &r) << "a crash handler finds the recorder";
    soFar = r.fileSoFar("crash: a test");
    steps(50);  // what came after is not in it
  });
  EXPECT_EQ(replay::Recorder::active(), nullptr) << "a finished recorder is no longer the active one";
  EXPECT_EQ(soFar.end.reason, "crash: a test");
  // The step in hand when it was taken has no byte yet (a crash may have cut it short).
  EXPECT_EQ(soFar.stepHashes.size() + 1, static_cast<std::size_t>(soFar.end.steps));
  EXPECT_LT(soFar.end.steps, static_cast<long>(recorded.size()));
  const replay::Verdict v = replayOf(soFar);
  EXPECT_TRUE(v.same) << v.what;
  EXPECT_EQ(v.steps, soFar.end.steps);
}

}  // namespace
