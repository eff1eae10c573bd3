#include <filesystem>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "prefs_value.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "state/coin_ledger.h"
#include "state/pref_keys.h"
#include "store_messages.h"

namespace {

namespace fs = std::filesystem;

CommonOptions common;

std::string storePath() { return common.profile + "/prefs.db"; }

// The profile's store, or nullptr (and exit code 2) when another stuntway holds it: its values
// cannot be read, and a change would live in memory only and be lost.
std::unique_ptr<sw::rt::SqlitePrefBackend> openStore(const char* command, int& exitCode) {
  auto store = std::make_unique<sw::rt::SqlitePrefBackend>(storePath());
  tellMovedAside(std::string("prefs ") + command, *store);
  if (store->persistent()) return store;
  // Its stand-in in memory would lose whatever the command writes.
  std::cerr << "stuntway prefs " << command << ": " << cannotOpenMessage(common.profile, *store)
            << "; nothing was done\n";
  exitCode = 2;
  return nullptr;
}

// A read of a profile that has no store yet sees no values and creates nothing.
// Sets a value; a change of the coin balance is saved with its coin ledger entry (an edit by
// `prefs set`), in one transaction.
bool setValue(sw::rt::SqlitePrefBackend& store, const std::string& k, const sw::PrefValue& v) {
  if (k != Keys::TotalCoins.key) return store.set(k, v);
  auto balance = [&store, &k] {
    auto stored = store.get(k);
    return stored && stored->type == sw::PrefType::Int ? stored->i : 0;
  };
  const sw::ServiceSet installed = sw::Services::installed();
  sw::Services::setPrefs(&store);
  store.beginBatch();
  const std::int32_t before = balance();
  bool saved = store.set(k, v);
  coinledger::noteEdit(before, balance(), "prefs set");
  saved = store.commitBatch() && saved;
  sw::Services::install(installed);
  return saved;
}

bool storeExists() {
  std::error_code ec;
  return fs::exists(storePath(), ec);
}

nlohmann::json valueJson(const sw::PrefValue& v) {
  nlohmann::json value;
  switch (v.type) {
    case sw::PrefType::Int: value = v.i; break;
    case sw::PrefType::Float: value = v.f; break;
    case sw::PrefType::String: value = v.s; break;
  }
  return {{"type", prefTypeName(v.type)}, {"value", value}};
}

}  // namespace

void addPrefsCommand(CLI::App& app, int& exitCode) {
  auto* prefs = app.add_subcommand("prefs", "Read and edit a profile's stored progress");
  prefs->require_subcommand(1);
  static std::string key, value, type;
  static bool json = false, typed = false;
  // The store reports its own troubles here; the command says what they mean for the user.
  prefs->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });

  auto* list = prefs->add_subcommand("list", "Every stored key with its value and type");
  list->add_flag("--json", json, "One JSON object: each key's type and value");
  addCommonOptions(*list, common);
  list->callback([&exitCode] {
    std::vector<std::pair<std::string, sw::PrefValue>> values;
    if (storeExists()) {
      auto store = openStore("list", exitCode);
      if (!store) return;
      values = store->all();
    }
    if (json) {
      nlohmann::json out = nlohmann::json::object();
      for (auto& [k, v] : values) out[k] = valueJson(v);
      std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      return;
    }
    for (auto& [k, v] : values) std::cout << prefTypedLine(k, v) << "\n";
  });

  auto* get = prefs->add_subcommand("get", "Print one key's value (exit 1 when it is not stored)");
  get->add_option("KEY", key)->required();
  get->add_flag("--typed", typed, "Print KEY = VALUE (type)");
  addCommonOptions(*get, common);
  get->callback([&exitCode] {
    if (!storeExists()) {
      exitCode = 1;
      return;
    }
    auto store = openStore("get", exitCode);
    if (!store) return;
    auto v = store->get(key);
    if (!v) {
      exitCode = 1;
      return;
    }
    std::cout << (typed ? prefTypedLine(key, *v) : prefValueText(*v)) << "\n";
  });

  auto* set = prefs->add_subcommand("set", "Store a value: 12 is an int, 1.5 a float, other text a string");
  set->add_option("KEY", key)->required();
  set->add_option("VALUE", value)->required();
  set->add_option("--type", type, "Force the type")->check(CLI::IsMember({"int", "float", "string"}));
  addCommonOptions(*set, common);
  set->callback([&exitCode] {
    sw::PrefValue v;
    std::string error;
    if (!parsePrefValue(value, type, v, error)) {
      std::cerr << "stuntway prefs set: " << error << "\n";
      exitCode = 2;
      return;
    }
    std::error_code ec;
    fs::create_directories(common.profile, ec);
    if (ec || !fs::is_directory(common.profile, ec)) {
      std::cerr << "stuntway prefs set: the profile " << common.profile << " is not a folder\n";
      exitCode = 2;
      return;
    }
    auto store = openStore("set", exitCode);
    if (!store) return;
    if (!setValue(*store, key, v)) {
      tellWriteFailure("prefs set", *store);
      exitCode = kExitNotSaved;
      return;
    }
    std::cout << prefTypedLine(key, v) << "\n";
  });

  auto* reset = prefs->add_subcommand("reset", "Delete every stored value of the profile (a fresh install)");
  addCommonOptions(*reset, common);
  reset->callback([&exitCode] {
    if (storeExists()) {
      auto store = openStore("reset", exitCode);
      if (!store) return;
      if (!store->clear()) {
        tellWriteFailure("prefs reset", *store);
        exitCode = kExitNotSaved;
        return;
      }
    }
    std::cout << "profile " << common.profile << " reset\n";
  });
}
