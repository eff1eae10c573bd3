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

CommonOptions common;

nlohmann::json entryJson(const sw::CoinEntry& e) {
  return {{"id", e.id},         {"gameSeconds", e.gameSeconds}, {"wallTime", e.wallTime}, {"amount", e.amount},
          {"balanceAfter", e.balanceAfter}, {"cause", e.cause},   {"detail", e.detail},     {"offer", e.offer}};
}

int show(bool json, bool check) {
  std::vector<sw::CoinEntry> entries;
  std::optional<std::int64_t> stored;
  const std::string path = common.profile + "/prefs.db";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    sw::rt::SqlitePrefBackend store(path);
    tellMovedAside("coins", store);
    if (!store.persistent()) {
      std::cerr << "stuntway coins: " << cannotOpenMessage(common.profile, store) << "\n";
      return 2;
    }
    entries = store.coinEntries(0);
    if (auto v = store.get(Keys::TotalCoins.key); v && v->type == sw::PrefType::Int) stored = v->i;
  }
  const coinledger::Replay r = coinledger::replay(entries, stored);
  const int code = check && !r.findings.empty() ? 1 : 0;
  if (json) {
    nlohmann::json out;
    nlohmann::json list = nlohmann::json::array();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) list.push_back(entryJson(*it));
    nlohmann::json totals = nlohmann::json::object();
    for (const auto& [cause, t] : r.totals) totals[cause] = {{"entries", t.entries}, {"coins", t.coins}};
    out["entries"] = std::move(list);
    out["totals"] = std::move(totals);
    out["ledgerBalance"] = r.balance;
    out["storedBalance"] = stored.value_or(0);
    if (check) out["findings"] = r.findings;
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return code;
  }
  if (check) {
    std::cout << fmt::format("{} entries replayed: balance {}, stored {}\n", entries.size(), r.balance,
                             stored.value_or(0));
    for (const std::string& f : r.findings) std::cout << "  " << f << "\n";
    std::cout << (r.findings.empty() ? "the ledger accounts for the balance\n"
                                     : fmt::format("{} finding(s); nothing was changed\n", r.findings.size()));
    return code;
  }
  if (entries.empty()) std::cout << "no coin changes recorded\n";
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const sw::CoinEntry& e = *it;
    std::cout << fmt::format("{:>5}  {}  {:>9.2f}  {:>+7}  {:>8}  {:<15} {:<20} {}\n", e.id, e.wallTime, e.gameSeconds,
                             e.amount, e.balanceAfter, e.cause, e.detail, e.offer);
  }
  if (!r.totals.empty()) std::cout << "totals by cause:\n";
  for (const auto& [cause, t] : r.totals)
    std::cout << fmt::format("  {:<16} {:>+9} in {} entr{}\n", cause, t.coins, t.entries, t.entries == 1 ? "y" : "ies");
  std::cout << fmt::format("balance {} (the ledger's {})\n", stored.value_or(0), r.balance);
  return code;
}

}  // namespace

void addCoinsCommand(CLI::App& app, int& exitCode) {
  auto* coins = app.add_subcommand("coins", "A profile's coin ledger: every change of the balance and its cause");
  static bool json = false, check = false;
  coins->add_flag("--json", json, "One JSON object: the entries newest first, the totals by cause");
  coins->add_flag("--check", check,
                  "Replay the ledger and report what does not add up (exit 1), such as a balance set outside play");
  addCommonOptions(*coins, common);
  coins->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  coins->callback([&exitCode] { exitCode = show(json, check); });
}
