// stuntway remote: what the operators publish for the remote-configuration stand-in, and what a
// profile holds in force.
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/services/http_get.h"
#include "runtime/services/local_remote_config.h"

namespace {

// Shared by set, unset and show; the path helpers below read it, so they are meant for use after
// the parse.
CommonOptions common;

// The runtime works out the source and defaults paths from the same profile and content folders an
// engine is given, so the command and the game agree on them.
sw::rt::EngineOptions options() {
  sw::rt::EngineOptions o;
  o.profileDir = common.profile;
  o.contentDir = common.content;
  return o;
}
std::string publishedSource() { return sw::rt::remoteConfigSourceFor(options()); }
std::string defaultsPath() { return sw::rt::remoteConfigDefaultsFor(options()); }

std::string activePath() { return common.profile + "/remote_config.json"; }

// Keys are short names; a value fits what a fetch reads (the service checks the whole file).
constexpr std::size_t kMaxKeyLength = 256;

// Serves both set and unset: a value publishes the key, nullopt takes it out. Returns 0 on
// success, 2 for a bad key and 3 when publishing fails.
int publish(const std::string& key, const std::optional<std::string>& value) {
  if (key.empty() || key.size() > kMaxKeyLength) {
    std::cerr << "stuntway remote: a key is 1 to " << kMaxKeyLength << " characters\n";
    return 2;
  }
  std::error_code ec;
  // Made before publishing, since a source inside the profile needs its folder to exist.
  std::filesystem::create_directories(common.profile, ec);
  const std::string source = publishedSource();
  std::string error;
  if (!sw::rt::LocalRemoteConfig::publishValue(source, key, value, &error, defaultsPath())) {
    std::cerr << "stuntway remote: " << error << "; nothing was published\n";
    return 3;
  }
  if (value) std::cout << key << " = " << *value << " (published in " << source << "; in force after the next fetch)\n";
  else std::cout << key << " taken out of " << source << "\n";
  return 0;
}

// The values of one file, or none with the reason.
nlohmann::json fileValues(const std::string& path, std::string* note) {
  std::error_code ec;
  // A missing file is an ordinary state here, noted as none rather than as a read error.
  if (!std::filesystem::exists(path, ec)) {
    *note = "none";
    return nlohmann::json::object();
  }
  std::string error;
  auto values = sw::rt::LocalRemoteConfig::readValues(path, &error);
  // On success the note is left untouched; show relies on this, printing a heading without a
  // suffix when its note is empty.
  if (!error.empty()) *note = "not readable: " + error;
  return nlohmann::json(values);
}

int show(bool json) {
  std::string activeNote, publishedNote;
  nlohmann::json active = fileValues(activePath(), &activeNote);
  const std::string source = publishedSource();
  nlohmann::json published = nlohmann::json::object();
  std::error_code ec;
  // Three cases decide what counts as published. A URL is named but not fetched, so its values
  // stay empty. A source file that does not exist yet gives way to the content's defaults when
  // those exist. Otherwise the source itself is read, and if neither file exists the note becomes
  // none.
  if (sw::rt::isHttpUrl(source)) {
    publishedNote = "served by " + source + " (not read here)";
  } else if (!std::filesystem::exists(source, ec) && std::filesystem::exists(defaultsPath(), ec)) {
    published = fileValues(defaultsPath(), &publishedNote);
    publishedNote = "none yet; the content's defaults, " + defaultsPath() + ", are published";
  } else {
    published = fileValues(source, &publishedNote);
  }
  // The notes belong to the text form; JSON carries the values and the two paths.
  if (json) {
    nlohmann::json out = {{"active", active}, {"publishedSource", source}, {"published", published},
                          {"defaults", defaultsPath()}};
    // Bytes that are not UTF-8 are replaced here, where a strict dump would throw.
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  }
  // get<std::string>() throws on a JSON value that is not a string, so this relies on the values
  // being text.
  auto print = [](const nlohmann::json& values) {
    for (auto& [k, v] : values.items()) std::cout << "  " << k << " = " << v.get<std::string>() << "\n";
  };
  std::cout << "in force (" << activePath() << ")" << (activeNote.empty() ? "" : ": " + activeNote) << "\n";
  print(active);
  std::cout << "published (" << source << ")" << (publishedNote.empty() ? "" : ": " + publishedNote) << "\n";
  print(published);
  return 0;
}

}  // namespace

void addRemoteCommand(CLI::App& app, int& exitCode) {
  auto* remote = app.add_subcommand("remote", "Publish remote-configuration values and show those in force");
  remote->require_subcommand(1);
  // Static because CLI11 writes them during the parse, after this function has returned. set and
  // unset share key, as exactly one subcommand runs.
  static std::string key, value;
  static bool json = false;
  // Runs before the subcommand's own arguments are parsed, so the log echo is already off when a
  // callback starts.
  remote->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });

  auto* set = remote->add_subcommand("set", "Publish VALUE under KEY; a fetch of the game reads it");
  set->add_option("KEY", key, "Remote key")->required();
  set->add_option("VALUE", value, "Its text (a record such as RemoteDataCarGame is its JSON text)")->required();
  addCommonOptions(*set, common);
  set->callback([&exitCode] { exitCode = publish(key, value); });

  auto* unset = remote->add_subcommand("unset", "Take KEY out of the published values");
  unset->add_option("KEY", key, "Remote key")->required();
  addCommonOptions(*unset, common);
  // An absent value, not an empty one, means removal: set with an empty VALUE still publishes the
  // key.
  unset->callback([&exitCode] { exitCode = publish(key, std::nullopt); });

  auto* showCmd = remote->add_subcommand("show", "The values in force in the profile, and those published");
  showCmd->add_flag("--json", json, "One JSON object: active, publishedSource, published");
  addCommonOptions(*showCmd, common);
  showCmd->callback([&exitCode] { exitCode = show(json); });
}
