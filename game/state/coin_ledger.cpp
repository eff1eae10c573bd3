#include "state/coin_ledger.h"

#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/app.h"
#include "platform/coin_ledger.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/time.h"
#include "state/coin_math.h"
#include "state/static_variables.h"

namespace coinledger {
namespace {

Paying* g_innermost = nullptr;
int g_broken = 0;
int g_completions = 0;
int g_videosShown = 0;
int g_completedLevel = 0;
std::string g_completionOffer;

// What the ledger of the installed store has paid, kept in step with its newest entry so that
// a check costs no read of the whole ledger.
struct Seen {
  const sw::PrefBackend* store = nullptr;
  std::int64_t lastId = -1;
  std::optional<sw::CoinEntry> last;
  std::set<std::pair<std::string, std::string>> offers;  // (cause, offer)
  std::set<std::string> videos;
  std::int64_t run = 0;  // this run's number, from the ledger as the run first saw it
};
Seen g_seen;

// The video an entry was paid for: a doubling names it as its detail, a video reward as its offer.
std::string videoOf(const sw::CoinEntry& e) {
  if (e.cause == kDouble) return e.detail;
  if (e.cause == kVideo) return e.offer;
  return {};
}

void remember(const sw::CoinEntry& e) {
  if (!e.offer.empty()) g_seen.offers.emplace(e.cause, e.offer);
  if (std::string video = videoOf(e); !video.empty()) g_seen.videos.insert(std::move(video));
  g_seen.lastId = e.id;
  g_seen.last = e;
}

// Brings the record of what was paid up to the store's newest entry: read again whole when the
// store is another one or its ledger was emptied, or when something else appended.
void catchUp() {
  const sw::PrefBackend* store = sw::Services::prefs();
  std::optional<sw::CoinEntry> last = sw::CoinLedger::last();
  const std::int64_t lastId = last ? last->id : 0;
  if (store == g_seen.store && lastId == g_seen.lastId) return;
  if (store != g_seen.store || lastId < g_seen.lastId) {
    const std::int64_t run = store == g_seen.store ? g_seen.run : 0;
    g_seen = Seen{};
    g_seen.store = store;
    // The first entry this run will write: unique to each run that writes any.
    g_seen.run = run != 0 ? run : lastId + 1;
    g_seen.lastId = 0;
  }
  for (const sw::CoinEntry& e : sw::CoinLedger::entries(g_seen.lastId)) remember(e);
  g_seen.lastId = lastId;
  g_seen.last = std::move(last);
}

void broken(const std::string& what) {
  ++g_broken;
  sw::log::error("coins: {}", what);
}

std::int32_t storedBalance() { return sw::Prefs::getInt(StaticVariables::_sTotalCoins, 0); }

// Writes `after` as the balance with its entry (inside the caller's batch) and checks the rules.
// `before` is the balance as stored (which the game may read otherwise, as a repair of a value
// outside the key's range): the entry's amount is what the stored balance moves by.
void record(std::int32_t before, std::int32_t after, const Reason& reason, bool writeBalance) {
  catchUp();
  if (!g_seen.last && before != 0) {
    // A balance older than the ledger: the ledger starts from it.
    sw::CoinEntry opening{0, sw::Time::unscaledTime(), sw::App::now().toString(), before, before, kOpening, {}, {}};
    if (sw::CoinLedger::append(opening)) catchUp();
  } else if (g_seen.last && g_seen.last->balanceAfter != before) {
    broken(fmt::format("the balance {} does not follow the ledger's {} (entry {}): {:+} coins changed without an entry",
                       before, g_seen.last->balanceAfter, g_seen.last->id,
                       static_cast<std::int64_t>(before) - g_seen.last->balanceAfter));
  }
  const std::int64_t amount = static_cast<std::int64_t>(after) - before;
  if (!reason.offer.empty() && g_seen.offers.contains({reason.cause, reason.offer})) {
    broken(fmt::format("{} {:+} for '{}' pays an offer that has paid already", reason.cause, amount, reason.offer));
  } else if (!reason.video.empty() && g_seen.videos.contains(reason.video)) {
    broken(fmt::format("{} {:+}: '{}' has paid already", reason.cause, amount, reason.video));
  }
  if (amount < 0 && after < 0 && reason.cause != kEdit)
    broken(fmt::format("{} of {} takes the balance {} below zero, to {}", reason.cause, -amount, before, after));
  if (reason.cause == kUnattributed)
    sw::log::warning("coins: a change of {:+} (balance {} -> {}) names no cause", amount, before, after);

  if (writeBalance) sw::Prefs::setInt(StaticVariables::_sTotalCoins, after);
  const std::string& video = reason.cause == kDouble ? reason.video : std::string();
  sw::CoinEntry entry{0,         sw::Time::unscaledTime(), sw::App::now().toString(), amount, after, reason.cause,
                      video.empty() ? reason.detail : video, reason.offer};
  if (!sw::CoinLedger::append(entry))
    sw::log::error("coins: the ledger entry of {} {:+} was not saved", reason.cause, amount);
  catchUp();
  if (const std::int32_t readBack = storedBalance(); readBack != after)
    broken(fmt::format("{} {:+} should leave {} coins; the store holds {}", reason.cause, amount, after, readBack));
}

}  // namespace

Paying::Paying(Reason reason) : reason_(std::move(reason)), outer_(g_innermost) {
  if (reason_.video.empty() && outer_) reason_.video = outer_->reason_.video;
  g_innermost = this;
}

Paying::~Paying() { g_innermost = outer_; }

Reason current() { return g_innermost ? g_innermost->reason() : Reason{}; }

std::string runOffer(const std::string& what) {
  catchUp();
  return fmt::format("run {}: {}", g_seen.run, what);
}

void noteVideoShown() { ++g_videosShown; }

std::string shownVideo() { return g_videosShown > 0 ? runOffer(fmt::format("video {}", g_videosShown)) : std::string(); }

std::string completeLevel(int level) {
  g_completedLevel = level;
  g_completionOffer = runOffer(fmt::format("level {} completion {}", level, ++g_completions));
  return g_completionOffer;
}

std::string levelCompletion(int level) {
  return g_completedLevel == level && !g_completionOffer.empty() ? g_completionOffer : completeLevel(level);
}

Reason levelPayout(int level, const std::string& offer) { return {kLevel, fmt::format("level {}", level), offer, {}}; }
Reason doubling(const std::string& offer) { return {kDouble, {}, offer, {}}; }
Reason dailyBonus(int day, const std::string& offer) { return {kDaily, fmt::format("day {}", day), offer, {}}; }
Reason welcomeBonus() { return {kWelcome, {}, "welcome bonus", {}}; }
Reason videoReward(int videoType) {
  Reason r{kVideo, fmt::format("type {}", videoType), {}, {}};
  if (g_innermost) r.offer = r.video = g_innermost->reason().video;
  return r;
}
Reason purchase(int vehicle) { return {kPurchase, fmt::format("vehicle {}", vehicle), {}, {}}; }
Reason revive(int level) { return {kRevive, fmt::format("level {}", level), {}, {}}; }
Reason edit(const std::string& by) { return {kEdit, by, {}, {}}; }

void change(std::int64_t amount) {
  sw::Prefs::Batch batch;  // the balance and its entry are saved together
  const std::int32_t before = StaticVariables::_iTotalCoins();
  const std::int32_t after = coins::saturate(before + amount);
  if (before + amount != after) sw::log::warning("coin balance {} {:+} stops at {}", before, amount, after);
  const std::int32_t stored = storedBalance();
  if (after == stored) return;
  record(stored, after, current(), true);
}

void set(std::int32_t balance) {
  sw::Prefs::Batch batch;
  Reason reason = current();
  if (reason.cause == kUnattributed) reason = edit("set");
  const std::int32_t stored = storedBalance();
  if (balance == stored) {
    sw::Prefs::setInt(StaticVariables::_sTotalCoins, balance);  // stored as asked, even when absent
    return;
  }
  record(stored, balance, reason, true);
}

void noteEdit(std::int32_t before, std::int32_t after, const std::string& by) {
  if (before == after) return;
  record(before, after, edit(by), false);
}

int brokenRules() { return g_broken; }

void resetProcessState() {
  g_seen = Seen{};
  g_completions = 0;
  g_videosShown = 0;
  g_completedLevel = 0;
  g_completionOffer.clear();
}

}  // namespace coinledger
