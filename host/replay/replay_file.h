#pragma once
// A replay file: what a run needs to be re-simulated exactly, and what it ended in.
//
// The run's start (the program's version, the content's hash, the profile's stored values and
// files, the clock, the seed, the frame length, the ads stand-in's settings) and, per step of
// the world, the inputs that reached the game from outside before that step: console lines,
// button taps, touches, pointer and keys, the autopilot engaged, the game launched, the wall
// clock's moves and the frame length when it changes, the remote configuration's answers as
// they were given (a server's answer lands in a frame the network decides, and may differ later), with the timeline's remarks of the player
// that made them. It ends with a byte of the state hash of every step, the whole state hash every
// `checkpointEvery` steps, the final state hash and the stored values at the end.
//
// On disk: "SWREPLAY", the format version (4 bytes, little-endian), the payload's size, then
// the payload compressed with zlib. Events are delta-coded by step and strings are length-prefixed,
// so a one-minute drive is a few kilobytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/coin_ledger.h"
#include "platform/prefs.h"

namespace replay {

// 2: the remote configuration's answers are inputs (RemoteAnswer).
inline constexpr std::uint32_t kFormatVersion = 2;

struct StoredValue {
  std::string key;
  sw::PrefValue value;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};
using StoredValues = std::vector<StoredValue>;  // ordered by key

// One input, given to the game before step `step` (steps count from 0).
struct Event {
  enum class Kind : std::uint8_t {
    Line = 1,       // `text`: a console line
    Click,          // `text`: the button tapped, by its place (object_locator.h)
    Touch,          // `id` finger, `x`, `y`, `phase` (sw::TouchPhase)
    PointerMove,    // `x`, `y`
    PointerButton,  // `id` button, `down`
    Key,            // `text` name, `down`
    Axis,           // `text` name, `x` value
    ClearAxis,      // `text` name
    Launch,         // the game started as a process start does
    Engage,         // the driven vehicle's autopilot engaged (`id` 1: as the reckless driver)
    Clock,          // the wall clock set: `seconds` from the start clock
    FrameLength,    // `x`: the frame length from this step on
    Note,           // `text`: a line of the player's timeline (printed, changes nothing)
    EnterLevel,     // level `id` entered straight through the loading screen, up to its intro
                    // movie when `down` (the console's level command otherwise)
    LoadScene,      // the scene at build index `id` loaded at once (the level generator's drives)
    AtSavePoint,    // `text`: the driven vehicle put at rest at that save point (object_locator.h),
                    // as a revive does
    RemoteAnswer,   // the remote configuration's answer to fetch `id` (counted from 0), given in
                    // step `step`'s slot of the stand-in when `down`, else by a wait for the fetches
                    // before it; `phase` its outcome (sw::RemoteFetchOutcome), `seconds` its status
                    // (sw::RemoteFetchStatus), `text` a JSON object: "values" it brought, "failure" why
  };
  Kind kind = Kind::Line;
  long step = 0;
  std::string text;
  int id = 0;
  float x = 0, y = 0;
  int phase = 0;
  bool down = false;
  std::int64_t seconds = 0;
  friend bool operator==(const Event&, const Event&) = default;
};

// What the run started from.
struct Start {
  std::string program;        // the program's version
  std::string contentHash;    // contentHash() of the content it ran on
  std::string mode;           // "play", "run", "window", "test"
  std::string commandLine;    // how it was started (shown, not used)
  std::uint64_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
  std::string clock;          // the wall clock at the start, local, "2026-01-01T12:00:00"
  int utcOffsetMinutes = 0;
  double adsFillRate = 1;
  float adsLoadSeconds = 1, adsPlaySeconds = 5;
  bool adsOwnThread = true;
  std::string remoteConfigSource;  // as the engine was given it ("" for the profile's file)
  StoredValues values;
  std::optional<sw::CoinEntry> lastCoinEntry;  // the coin ledger's newest entry
  // Profile files the game reads besides the store: name -> text (remote values, game services).
  std::vector<std::pair<std::string, std::string>> files;
};

// What it ended in.
struct End {
  long steps = 0;                 // steps run in all
  std::string stateHash;          // StateHasher::whole() after the last step, 16 hex digits
  StoredValues values;
  int level = 0;                  // a level's file: the level, and the steps it was in play
  long focusFrom = 0, focusTo = 0;
  std::string reason;             // why it ended ("" when it ran to its end; "crash: ..." otherwise)
  // The hash and values were taken after the inputs given after the last step (the end of a
  // whole run); otherwise as the last step left them (a level's span that ended mid-run).
  bool afterInputs = false;
};

struct File {
  Start start;
  std::vector<Event> events;               // in the order they were given
  // The low byte of StateHasher::step() after each step from `stepHashesFrom` on (a level's file
  // keeps its level's steps; the steps before are checked by the checkpoints alone).
  std::vector<std::uint8_t> stepHashes;
  long stepHashesFrom = 0;
  int checkpointEvery = 60;
  std::vector<std::uint64_t> checkpoints;  // StateHasher::whole() after step (i + 1) * checkpointEvery - 1
  End end;
};

// The file's bytes.
std::string encode(const File& file);
// The file from its bytes; nullopt with the reason when they are not a replay of this format.
std::optional<File> decode(const std::string& bytes, std::string* error);

// Writes the file beside its path first, then renames it over (never left half written).
bool write(const File& file, const std::string& path, std::string* error);
// Reads a replay for this program and content: a file of another format version, program
// version or content is refused with a message that names both sides.
std::optional<File> read(const std::string& path, const std::string& program, const std::string& contentHash,
                         std::string* error);

// A hash of what the game reads from the content folder: every .json file (the generator's
// sources aside), by its path and bytes, as 16 hex digits.
std::string contentHash(const std::string& contentDir);

}  // namespace replay
