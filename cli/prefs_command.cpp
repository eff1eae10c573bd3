#include <filesystem>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "platform/prefs.h"
#include "platform/services.h"
#include "prefs_value.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/utf8_text.h"
#include "runtime/prefs/sqlite_pref_backend.h"
#include "state/coin_ledger.h"
#include "state/pref_keys.h"
#include "store_messages.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json valueJson(const sw::PrefValue& v) {
  // The type is written beside the value because many JSON readers do not tell 2 from 2.0.
  nlohmann::json value;
  switch (v.type) {
    case sw::PrefType::Int: value = v.i; break;
    case sw::PrefType::Float: value = v.f; break;
    case sw::PrefType::String: value = v.s; break;
  }
  return {{"type", prefTypeName(v.type)}, {"value", value}};
}

// Sets a value inside the store's open batch. A change of the coin balance gets its coin ledger
// entry (an edit by `prefs set`) in the same transaction.
bool setValue(sw::rt::SqlitePrefBackend& store, const std::string& key, const sw::PrefValue& value) {
  if (key != Keys::TotalCoins.key) return store.set(key, value);
  auto balance = [&store, &key] {
    auto stored = store.get(key);
    return stored && stored->type == sw::PrefType::Int ? stored->i : 0;
  };
  const sw::ServiceSet installed = sw::Services::installed();
  sw::Services::setPrefs(&store);
  const std::int32_t before = balance();
  const bool written = store.set(key, value);
  coinledger::noteEdit(before, balance(), "prefs set");
  sw::Services::install(installed);
  return written;
}

// What every prefs command shares: the profile and its store.
class PrefsCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    defineArguments(sub);
    addCommonOptions(sub, common_);
  }

 protected:
  virtual void defineArguments(CLI::App& sub) = 0;
  std::string storePath() const { return common_.profile + "/prefs.db"; }
  // A read of a profile that has no store yet sees no values and creates nothing.
  bool storeExists() const {
    std::error_code ec;
    return fs::exists(storePath(), ec);
  }
  // The profile's store, or nullptr when another stuntway holds it (or it cannot be opened): its
  // values cannot be read, and a change would live in memory only and be lost.
  // A command that only reads opens it read-only: a damaged store is told and left as it is.
  std::unique_ptr<sw::rt::SqlitePrefBackend> openStore(bool readOnly = false) const {
    sw::rt::SqlitePrefOptions options;
    options.readOnly = readOnly;
    auto store = std::make_unique<sw::rt::SqlitePrefBackend>(storePath(), options);
    tellMovedAside(name().substr(std::string("stuntway ").size()), *store);
    if (store->persistent()) return store;
    openFailed_ = openFailureExit(*store);
    fail(openFailed_, cannotOpenMessage(common_.profile, *store) + "; nothing was done");
    return nullptr;
  }
  // The exit code of the last openStore() that failed.
  mutable int openFailed_ = 2;
  // Says the write failed and gives its exit code.
  int notSaved(const sw::rt::SqlitePrefBackend& store) const {
    tellWriteFailure(name().substr(std::string("stuntway ").size()), store);
    return kExitNotSaved;
  }

  CommonOptions common_;
};

class PrefsListCommand : public PrefsCommand {
  void defineArguments(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON object: each key's type and value");
  }
  int run() override {
    std::vector<std::pair<std::string, sw::PrefValue>> values;
    if (storeExists()) {
      auto store = openStore(true);
      if (!store) return openFailed_;
      values = store->all();
    }
    if (json_) {
      nlohmann::json out = nlohmann::json::object();
      for (auto& [k, v] : values) out[k] = valueJson(v);
      std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      return 0;
    }
    for (auto& [k, v] : values) std::cout << prefTypedLine(k, v) << "\n";
    return 0;
  }
  bool json_ = false;
};

class PrefsGetCommand : public PrefsCommand {
  void defineArguments(CLI::App& sub) override {
    sub.add_option("KEY", key_)->required();
    sub.add_flag("--typed", typed_, "Print KEY = VALUE (type)");
  }
  int run() override {
    if (!storeExists()) return 1;
    auto store = openStore(true);
    if (!store) return openFailed_;
    auto v = store->get(key_);
    if (!v) return 1;
    std::cout << (typed_ ? prefTypedLine(key_, *v) : prefValueText(*v)) << "\n";
    return 0;
  }
  std::string key_;
  bool typed_ = false;
};

class PrefsSetCommand : public PrefsCommand {
  void defineArguments(CLI::App& sub) override {
    sub.add_option("KEY", key_)->required();
    sub.add_option("VALUE", text_)->required();
    sub.add_option("--type", type_, "Force the type")->check(CLI::IsMember({"int", "float", "string"}));
  }
  std::string validate() override {
    if (!sw::rt::isUtf8(key_)) return "the key is not UTF-8 text";
    if (!sw::rt::isUtf8(text_)) return "the value is not UTF-8 text";
    sw::PrefValue value;
    std::string error;
    return parsePrefValue(text_, type_, value, error) ? "" : error;
  }
  int run() override {
    std::error_code ec;
    fs::create_directories(common_.profile, ec);
    if (ec || !fs::is_directory(common_.profile, ec)) return fail(2, "the profile " + common_.profile + " is not a folder");
    sw::PrefValue value;
    std::string error;
    parsePrefValue(text_, type_, value, error);  // validate() found it readable
    auto store = openStore();
    if (!store) return openFailed_;
    // The value is printed only once it is on the disk.
    store->beginBatch(sw::PrefDurability::Synced);
    const bool written = setValue(*store, key_, value);
    if (!store->commitBatch() || !written) return notSaved(*store);
    std::cout << prefTypedLine(key_, value) << "\n";
    return 0;
  }
  std::string key_, text_, type_;
};

class PrefsResetCommand : public PrefsCommand {
  void defineArguments(CLI::App&) override {}
  int run() override {
    if (storeExists()) {
      auto store = openStore();
      if (!store) return openFailed_;
      store->beginBatch(sw::PrefDurability::Synced);
      const bool cleared = store->clear();
      if (!store->commitBatch() || !cleared) return notSaved(*store);
    }
    std::cout << "profile " << common_.profile << " reset\n";
    return 0;
  }
};

}  // namespace

void addPrefsCommand(CLI::App& app, CommandSet& set) {
  auto* prefs = app.add_subcommand("prefs", "Read and edit a profile's stored progress");
  prefs->require_subcommand(1);
  // The store reports its own troubles here; the command says what they mean for the user.
  prefs->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  set.add<PrefsListCommand>(*prefs, "list", "Every stored key with its value and type");
  set.add<PrefsGetCommand>(*prefs, "get", "Print one key's value (exit 1 when it is not stored)");
  set.add<PrefsSetCommand>(*prefs, "set", "Store a value: 12 is an int, 1.5 a float, other text a string");
  set.add<PrefsResetCommand>(*prefs, "reset", "Delete every stored value of the profile (a fresh install)");
}
