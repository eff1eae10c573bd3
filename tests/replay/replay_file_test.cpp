// The replay file on its own: every kind of input and every field of the start and the end come
// back as written, and a file that is not for this program, format or content is refused with
// a message that names both sides.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "replay/replay_file.h"
#include "support/runtime_fixture.h"

namespace {

using replay::Event;
using K = replay::Event::Kind;

// The tests below share this file. Its program version and content hash are the ones the refusal
// cases hand to read(), so a change to either must be made there too. The numbers need not agree
// as a real run's would: the end says 3 steps while the last inputs are at step 70000.
replay::File sample() {
  replay::File f;
  replay::Start& s = f.start;
  s.program = "1.2.3";
  s.contentHash = "0123456789abcdef";
  s.mode = "play";
  s.commandLine = "stuntway play";
  // 2^64 - 1 has no exact double: a reader that took it for a floating-point number would give
  // back 2^64.
  s.seed = 18446744073709551615ull;  // the largest seed survives the JSON
  s.frameSeconds = 1.0f / 60.0f;
  s.clock = "2026-12-24 09:00:00";
  s.utcOffsetMinutes = -300;
  s.adsFillRate = 0.25;
  s.adsLoadSeconds = 0.5f;
  s.adsPlaySeconds = 3.0f;
  s.adsOwnThread = false;
  // The string's length is given because it holds a zero byte: built from the literal alone it
  // would end there and keep only "a". With 5 it is a, zero, b, a line break and a quote.
  s.values = {{"Coins", sw::PrefValue::ofInt(-7)},
              {"Volume", sw::PrefValue::ofFloat(0.1f)},
              {"Name", sw::PrefValue::ofString(std::string("a\0b\n\"", 5))}};
  sw::CoinEntry c;
  c.id = 9, c.gameSeconds = 12.5, c.wallTime = "2026-12-24 09:00:10", c.amount = -500, c.balanceAfter = 2,
  c.cause = "revive", c.detail = "level 3", c.offer = "";
  s.lastCoinEntry = c;
  s.files = {{"remote_config.json", "{\"a\": 1}"}};
  // Sets only what all inputs share; each kind's own fields are filled in below, and the rest stay
  // at their defaults.
  auto ev = [](K k, long step) {
    Event e;
    e.kind = k;
    e.step = step;
    return e;
  };
  // The steps never go down, and several inputs share one. 300 is more than one byte holds, 70000
  // more than two.
  Event line = ev(K::Line, 0), click = ev(K::Click, 0), touch = ev(K::Touch, 5), move = ev(K::PointerMove, 5),
        button = ev(K::PointerButton, 5), key = ev(K::Key, 9), axis = ev(K::Axis, 9), clear = ev(K::ClearAxis, 9),
        launch = ev(K::Launch, 9), engage = ev(K::Engage, 300), clock = ev(K::Clock, 300),
        length = ev(K::FrameLength, 301), note = ev(K::Note, 70000), enter = ev(K::EnterLevel, 70000),
        answer = ev(K::RemoteAnswer, 70000);
  line.text = "prefs set K \"x y\"";
  click.text = "/OurCanvas/Revive/Panel/ReviveVideo";
  touch.id = 3, touch.phase = 4, touch.x = -1.5f, touch.y = 1080.25f;
  move.x = 12.0f, move.y = 0.0f;
  button.id = 2, button.down = true;
  key.text = "escape", key.down = true;
  axis.text = "horizontal", axis.x = -0.75f;
  clear.text = "horizontal";
  clock.seconds = -86400;  // a clock set back a day
  length.x = 0.0333f;
  note.text = "press /Canvas/MainMenu/Play";
  enter.id = 100, enter.down = true;
  answer.id = 2, answer.phase = 1, answer.seconds = 1, answer.down = true, answer.text = R"({"failure":"timed out"})";
  // In step order, as the round trip compares them index by index. The list is kept by hand: a new
  // kind of input is covered once it is added here.
  f.events = {line, click, touch, move, button, key, axis, clear, launch, engage, clock, length, note, enter, answer};
  f.stepHashes = {0, 255, 17};
  f.stepHashesFrom = 5;
  f.checkpointEvery = 2;
  f.checkpoints = {0xffffffffffffffffull, 1};
  f.end.steps = 3;
  f.end.stateHash = "fedcba9876543210";
  f.end.values = {{"Coins", sw::PrefValue::ofInt(2)}};
  f.end.level = 4, f.end.focusFrom = 1, f.end.focusTo = 2, f.end.reason = "crash: x", f.end.afterInputs = true;
  return f;
}

// Encodes and decodes in memory, with no disk involved. Inputs are compared whole, the start and
// the end field by field, so a field added to those needs a value in sample() and a line here.
TEST(ReplayFile, EveryInputAndEveryFieldComesBackAsWritten) {
  const replay::File f = sample();
  std::string error;
  auto back = replay::decode(replay::encode(f), &error);
  ASSERT_TRUE(back) << error;
  // Stops the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(back->events.size(), f.events.size());
  for (std::size_t i = 0; i < f.events.size(); ++i)
    EXPECT_EQ(back->events[i], f.events[i]) << "input " << i << " (kind " << int(f.events[i].kind) << ")";
  const replay::Start& s = back->start;
  EXPECT_EQ(s.program, "1.2.3");
  EXPECT_EQ(s.seed, f.start.seed);
  // Compared exactly, not nearly: 1/60 has no exact float, so a value rounded on the way would
  // show.
  EXPECT_EQ(s.frameSeconds, f.start.frameSeconds);
  EXPECT_EQ(s.clock, f.start.clock);
  EXPECT_EQ(s.utcOffsetMinutes, -300);
  EXPECT_EQ(s.adsFillRate, 0.25);
  EXPECT_EQ(s.adsLoadSeconds, 0.5f);
  EXPECT_EQ(s.adsPlaySeconds, 3.0f);
  EXPECT_FALSE(s.adsOwnThread);
  EXPECT_EQ(s.values, f.start.values);
  ASSERT_TRUE(s.lastCoinEntry);
  EXPECT_EQ(*s.lastCoinEntry, *f.start.lastCoinEntry);
  EXPECT_EQ(s.files, f.start.files);
  EXPECT_EQ(back->stepHashes, f.stepHashes);
  EXPECT_EQ(back->stepHashesFrom, 5);
  EXPECT_EQ(back->checkpointEvery, 2);
  EXPECT_EQ(back->checkpoints, f.checkpoints);
  EXPECT_EQ(back->end.steps, 3);
  EXPECT_EQ(back->end.stateHash, f.end.stateHash);
  EXPECT_EQ(back->end.values, f.end.values);
  EXPECT_EQ(back->end.level, 4);
  EXPECT_EQ(back->end.focusFrom, 1);
  EXPECT_EQ(back->end.focusTo, 2);
  EXPECT_EQ(back->end.reason, "crash: x");
  EXPECT_TRUE(back->end.afterInputs);
}

// One way to spoil a good file. The function gets the sample and returns the bytes to put on disk;
// those that edit a field take the file by value, to have a copy of their own.
struct Refusal {
  const char* name;
  std::function<std::string(const replay::File&)> bytes;  // what the file holds
  const char* message;                                    // part of the reason given
};
// GoogleTest finds this by the argument's type, so it must stay in the namespace of Refusal;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class ReplayFileRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReplayFileRefused, WithAReasonThatNamesBothSides) {
  sw::test::TempDir dir;
  const std::string path = dir.file("r.swr");
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before read()
  // opens the file.
  std::ofstream(path, std::ios::binary) << GetParam().bytes(sample());
  std::string error;
  EXPECT_FALSE(replay::read(path, "1.2.3", "0123456789abcdef", &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayFileRefused,
    ::testing::Values(
        Refusal{"AnotherProgram",
                [](replay::File f) {
                  // Changed before encoding, so the file is otherwise well formed and the version
                  // alone is at fault.
                  f.start.program = "0.9";
                  return replay::encode(f);
                },
                "recorded by stuntway 0.9; this is stuntway 1.2.3"},
        Refusal{"OtherContent",
                [](replay::File f) {
                  f.start.contentHash = "1111111111111111";
                  return replay::encode(f);
                },
                "other content (hash 1111111111111111; this content's is 0123456789abcdef)"},
        Refusal{"AnotherFormat",
                [](const replay::File& f) {
                  std::string b = replay::encode(f);
                  // Once the program itself reads format 3, this must become another number, and
                  // the message below with it.
                  b[8] = 3;  // the format version's low byte
                  return b;
                },
                "a replay of format 3; this program reads format 2"},
        Refusal{"NoReplay", [](const replay::File&) { return std::string("#!/bin/sh\necho hi\n"); }, "not a stuntway replay"},
        Refusal{"CutShort",
                [](const replay::File& f) {
                  std::string b = replay::encode(f);
                  return b.substr(0, b.size() / 2);
                },
                "damaged"},
        Refusal{"PayloadOfAnotherSize",
                [](const replay::File& f) {
                  std::string b = replay::encode(f);
                  // Only the stated size changes, not the payload. A low byte of 255 would wrap to
                  // 0, which is still a wrong size.
                  b[12] = static_cast<char>(b[12] + 1);  // the payload's size, one byte more
                  return b;
                },
                "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayFile, AFolderOrAMissingFileIsNamed) {
  sw::test::TempDir dir;
  std::string error;
  // The version and hash given here match nothing, yet the reason must be about the path: that is
  // checked first.
  EXPECT_FALSE(replay::read(dir.path(), "1", "2", &error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  EXPECT_FALSE(replay::read(dir.file("none.swr"), "1", "2", &error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(ReplayFile, AWriteThatCannotBeMadeSaysSoAndLeavesNothing) {
  sw::test::TempDir dir;
  std::string error;
  EXPECT_FALSE(replay::write(sample(), dir.file("no/such/folder/r.swr"), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  // Must succeed for the next check to mean anything: a write that failed early would leave no
  // .part file either.
  ASSERT_TRUE(replay::write(sample(), dir.file("r.swr"), &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.swr.part"))) << "the file is written beside, then renamed";
}

TEST(ReplayFile, TheContentHashFollowsTheJsonFilesAndNotTheGeneratorsSources) {
  sw::test::TempDir dir;
  std::filesystem::create_directories(dir.file("scenes"));
  std::filesystem::create_directories(dir.file("generator"));
  std::ofstream(dir.file("scenes/a.json")) << "{}";
  const std::string first = replay::contentHash(dir.path());
  // Neither addition may count: this one is JSON but under generator, the next is outside it but
  // not JSON.
  std::ofstream(dir.file("generator/g.json")) << "[1]";
  std::ofstream(dir.file("notes.txt")) << "x";
  EXPECT_EQ(replay::contentHash(dir.path()), first);
  // The same JSON value in other bytes: the hash follows the text, so merely reformatting a
  // content file changes it, and read() then refuses recordings made before.
  std::ofstream(dir.file("scenes/a.json")) << "{ }";
  EXPECT_NE(replay::contentHash(dir.path()), first);
}

}  // namespace
