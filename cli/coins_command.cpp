// stuntway coins: a profile's coin ledger, newest first, with totals by cause; --check replays it
// against the stored balance.
#include <filesystem>
#include <iostream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "state/coin_replay.h"
#include "state/pref_keys.h"
#include "store_messages.h"

namespace {

// Each inner pair starts with a string, so the nested braces build a JSON object, not an array.
nlohmann::json entryJson(const sw::CoinEntry& e) {
  return {{"id", e.id},         {"gameSeconds", e.gameSeconds}, {"wallTime", e.wallTime}, {"amount", e.amount},
          {"balanceAfter", e.balanceAfter}, {"cause", e.cause},   {"detail", e.detail},     {"offer", e.offer}};
}

// run() fills entries_ and stored_ from the store, replays them, and hands the result to one of
// three printers. The entries keep the order the store gave them, as the replay takes them; the
// printers that list them walk backwards to show the newest first.
class CoinsCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON object: the entries newest first, the totals by cause");
    sub.add_flag("--check", check_,
                 "Replay the ledger and report what does not add up (exit 1), such as a balance set outside play");
    addCommonOptions(sub, common_);
    sub.preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  }

  int run() override {
    const std::string path = common_.profile + "/prefs.db";
    std::error_code ec;
    // A profile without a store is no error: the replay then gets no entries and no stored
    // balance. The error_code overload reports a failed lookup as false where the other would
    // throw.
    if (std::filesystem::exists(path, ec)) {
      // Opened like any store (a damaged one is moved aside), and only read.
      sw::rt::SqlitePrefBackend store(path);
      // Called before the early return below, so it also runs when the store turns out not to be
      // persistent.
      tellMovedAside("coins", store);
      if (!store.persistent()) return fail(2, cannotOpenMessage(common_.profile, store));
      entries_ = store.coinEntries(0);
      // A missing balance, or one of another type, leaves stored_ empty. The replay can tell that
      // from a stored 0, though the printers show both as 0.
      if (auto v = store.get(Keys::TotalCoins.key); v && v->type == sw::PrefType::Int) stored_ = v->i;
    }
    const coinledger::Replay r = coinledger::replay(entries_, stored_);
    // --json wins over --check; given both, the findings go into the object and still decide the
    // exit code.
    if (json_) printJson(r);
    else if (check_) printCheck(r);
    else printLedger(r);
    return check_ && !r.findings.empty() ? 1 : 0;
  }

 private:
  void printJson(const coinledger::Replay& r) const {
    nlohmann::json out;
    // Starting from array(), and from object() for the totals, makes an empty ledger print as []
    // and {}, where a default value would print null.
    nlohmann::json list = nlohmann::json::array();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) list.push_back(entryJson(*it));
    nlohmann::json totals = nlohmann::json::object();
    for (const auto& [cause, t] : r.totals) totals[cause] = {{"entries", t.entries}, {"coins", t.coins}};
    out["entries"] = std::move(list);
    out["totals"] = std::move(totals);
    out["ledgerBalance"] = r.balance;
    out["storedBalance"] = stored_.value_or(0);
    if (check_) out["findings"] = r.findings;
    // With the replace handler, invalid UTF-8 in a stored text becomes a replacement character;
    // the default handler would throw.
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }

  void printCheck(const coinledger::Replay& r) const {
    std::cout << fmt::format("{} entries replayed: balance {}, stored {}\n", entries_.size(), r.balance,
                             stored_.value_or(0));
    for (const std::string& f : r.findings) std::cout << "  " << f << "\n";
    std::cout << (r.findings.empty() ? std::string("the ledger accounts for the balance\n")
                                     : fmt::format("{} finding(s); nothing was changed\n", r.findings.size()));
  }

  void printLedger(const coinledger::Replay& r) const {
    if (entries_.empty()) std::cout << "no coin changes recorded\n";
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      std::cout << fmt::format("{:>5}  {}  {:>9.2f}  {:>+7}  {:>8}  {:<15} {:<20} {}\n", it->id, it->wallTime,
                               it->gameSeconds, it->amount, it->balanceAfter, it->cause, it->detail, it->offer);
    if (!r.totals.empty()) std::cout << "totals by cause:\n";
    // The plus flag prints the sign of gains too, so 50 coins from one entry read "+50 in 1
    // entry".
    for (const auto& [cause, t] : r.totals)
      std::cout << fmt::format("  {:<16} {:>+9} in {} entr{}\n", cause, t.coins, t.entries, t.entries == 1 ? "y" : "ies");
    // Both balances are shown, so a difference is visible even without --check.
    std::cout << fmt::format("balance {} (the ledger's {})\n", stored_.value_or(0), r.balance);
  }

  CommonOptions common_;
  bool json_ = false, check_ = false;
  std::vector<sw::CoinEntry> entries_;
  std::optional<std::int64_t> stored_;
};

}  // namespace

void addCoinsCommand(CLI::App& app, CommandSet& set) {
  set.add<CoinsCommand>(app, "coins", "A profile's coin ledger: every change of the balance and its cause");
}
