#pragma once
// The game-services platform: the player's sign-in, leaderboards and achievements, and the
// platform's own leaderboard and achievements screens.
//
// Requests are sent and answered later; an answer runs on the game thread, in a later frame,
// and is told only whether the request succeeded. Nothing here throws.
#include <cstdint>
#include <functional>
#include <string_view>

namespace sw {

class GameServicesPlatform {
 public:
  virtual ~GameServicesPlatform() = default;

  // Builds the client's default configuration and initialises the client with it.
  virtual void initialize() = 0;
  virtual void setDebugLog(bool on) = 0;
  // Makes this client the active social platform of the engine.
  virtual void activate() = 0;

  virtual bool isSignedIn() const = 0;
  virtual void signIn(std::function<void(bool success)> done) = 0;
  virtual void signOut() = 0;

  virtual void submitScore(std::string_view leaderboardId, std::int64_t score,
                           std::function<void(bool success)> done) = 0;
  // Progress in percent, 0 to 100.
  virtual void reportProgress(std::string_view achievementId, double percent,
                              std::function<void(bool success)> done) = 0;

  virtual void showAchievements() = 0;
  virtual void showLeaderboard(std::string_view leaderboardId) = 0;
};

}  // namespace sw
