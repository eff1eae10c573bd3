#pragma once
// Every change of the coin balance goes through here: the new balance and its ledger entry
// (platform/coin_ledger.h) are written in one batch, and the ledger's rules are checked on the
// way. A site that pays or charges names why with a `coinledger::Paying` around the change; the
// change may come down any path (a manager's counter, the facade) and still carries its cause.
//
// The rules, checked at every change in every build:
//  - the balance before the change is the one the newest entry left (no change without an
//    entry), and the balance read back after it is the one the entry records;
//  - an offer (a level's completion, a day's bonus, the welcome bonus, a video) pays a cause at
//    most once, and a video pays at most once whatever it answers;
//  - a spend never takes the balance below zero.
// A broken rule is an error in the debug log and counted (`brokenRules`); the change itself is
// made as the game asked, never corrected here.
#include <cstdint>
#include <string>

namespace coinledger {

// The causes as the ledger stores them.
inline constexpr const char* kLevel = "level";            // a level's payout; detail "level N"
inline constexpr const char* kDouble = "double";          // a doubling by video; detail: the video
inline constexpr const char* kDaily = "daily bonus";      // detail "day N"
inline constexpr const char* kWelcome = "welcome bonus";
inline constexpr const char* kVideo = "video reward";     // coins for watching; detail "type N"
inline constexpr const char* kCountUp = "count-up";       // the daily page's coin-by-coin count
inline constexpr const char* kPurchase = "purchase";      // detail "vehicle N"
inline constexpr const char* kRevive = "revive";          // detail "level N"
inline constexpr const char* kEdit = "edit";              // a balance set outside play; detail: by what
inline constexpr const char* kOpening = "opening balance";  // a balance found with no ledger yet
inline constexpr const char* kUnattributed = "unattributed";

struct Reason {
  std::string cause = kUnattributed;
  std::string detail;
  std::string offer;  // the one-time offer this pays; empty when none
  std::string video;  // the video that earned it; empty when none
};

// The reason of the balance changes made while it lives; the innermost one counts, and one that
// names no video takes the video of the one around it (the reward dispatch names the video, the
// handler it calls names the offer).
class Paying {
 public:
  explicit Paying(Reason reason);
  ~Paying();
  Paying(const Paying&) = delete;
  Paying& operator=(const Paying&) = delete;
  const Reason& reason() const { return reason_; }

 private:
  Reason reason_;
  Paying* outer_;
};

// The reason in force (the unattributed one outside every Paying).
Reason current();

// Offers and videos are told apart within a run of the program by a number the ledger gives
// each run, so that "video 3" of two runs are two videos.
std::string runOffer(const std::string& what);
// The ad manager tells each rewarded video it puts on screen; a reward is for the latest one.
void noteVideoShown();
// The latest video shown in this run ("run 4: video 2"), empty before the first.
std::string shownVideo();

// A new offer for the completion of `level`, kept as the one the level's doublings answer.
std::string completeLevel(int level);
// The offer of the latest level completion (a new one when no level was completed this run).
std::string levelCompletion(int level);

Reason levelPayout(int level, const std::string& offer);
Reason doubling(const std::string& offer);
Reason dailyBonus(int day, const std::string& offer);
Reason welcomeBonus();
Reason videoReward(int videoType);
Reason purchase(int vehicle);
Reason revive(int level);
Reason edit(const std::string& by);

// Adds `amount` (negative to spend) to the balance with an entry of the reason in force. The
// balance stops at the bounds of a 32-bit integer (with a warning); the entry holds what was
// actually added.
void change(std::int64_t amount);
// Sets the balance to `balance` with an entry for the difference (an edit). Nothing is written
// in the ledger when the balance stays the same.
void set(std::int32_t balance);
// The entry for an edit already made to the balance by something else (a console or `prefs set`
// write): call inside that write's batch.
void noteEdit(std::int32_t before, std::int32_t after, const std::string& by);

// Broken rules since the program started (a test that restarts the game keeps counting).
int brokenRules();
// Forgets the offers seen, the run's number, the completions and videos (a new process).
void resetProcessState();

}  // namespace coinledger
