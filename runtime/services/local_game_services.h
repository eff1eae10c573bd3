#pragma once
// The local stand-in for the game-services platform. Sign-in succeeds or fails as its setting
// says, and only while the network is reachable; the player stays signed in for the process.
// The profile keeps the leaderboards (the best score per id) and the achievements (the highest
// progress per id) in a JSON file, written through a temporary file at every change. Scores and
// progress sent while nobody is signed in are refused, as the real platform refuses them. The
// two screens are entries of its log, like every request and answer (also written to the debug
// log as "game services: ..."). Answers come on the game thread in the stand-in's slot of the
// next frame. Game thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/game_services.h"
#include "runtime/core/system.h"
#include "runtime/core/world.h"

namespace sw::rt {

struct GameServicesRecord {
  std::map<std::string, std::int64_t> leaderboards;  // id -> best score
  std::map<std::string, double> achievements;        // id -> progress in percent
};

class LocalGameServices final : public GameServicesPlatform, public System {
 public:
  // The largest record file read.
  static constexpr std::size_t kMaxBytes = 256u << 10;

  // `recordPath`: the profile's leaderboards and achievements (absent: none yet).
  explicit LocalGameServices(std::string recordPath, bool signInSucceeds = true);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  static LocalGameServices* installed();

  void initialize() override;
  void setDebugLog(bool on) override { debugLog_ = on; }
  void activate() override;
  bool isSignedIn() const override { return signedIn_; }
  void signIn(std::function<void(bool)> done) override;
  void signOut() override;
  void submitScore(std::string_view leaderboardId, std::int64_t score, std::function<void(bool)> done) override;
  void reportProgress(std::string_view achievementId, double percent, std::function<void(bool)> done) override;
  void showAchievements() override;
  void showLeaderboard(std::string_view leaderboardId) override;

  // Steering (tests, console, settings).
  void setSignInSucceeds(bool ok) { signInSucceeds_ = ok; }
  bool signInSucceeds() const { return signInSucceeds_; }

  const GameServicesRecord& record() const { return record_; }
  std::vector<std::string> log(std::size_t from = 0) const;
  std::size_t logSize() const { return log_.size(); }
  bool initialized() const { return initialized_; }
  bool active() const { return active_; }
  bool debugLog() const { return debugLog_; }

  // A profile's record file; empty (and `error` set) when it does not read. A missing file is
  // an empty record without an error.
  static GameServicesRecord readRecord(const std::string& path, std::string* error);

  SystemSlot slot() const override { return SystemSlot::Services; }
  void animate(float, float) override { deliver(); }
  // Runs every answer now (tests, shutdown).
  void deliver();

 private:
  void note(std::string line);
  void answer(std::function<void(bool)> done, bool success);
  void save();

  std::string path_;
  bool keepInMemory_ = false;  // a damaged record that could not be kept aside is never overwritten
  bool signInSucceeds_;
  bool initialized_ = false, active_ = false, debugLog_ = false, signedIn_ = false;
  GameServicesRecord record_;
  std::vector<std::string> log_;
  std::vector<std::function<void()>> answers_;
};

}  // namespace sw::rt
