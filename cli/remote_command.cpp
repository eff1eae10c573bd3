// stuntway remote: what the operators publish for the remote-configuration stand-in, and what a
// profile holds in force.
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "runtime/boot/engine.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/utf8_text.h"
#include "runtime/services/http_get.h"
#include "runtime/services/local_remote_config.h"

namespace {

// Keys are short names; a value fits what a fetch reads (the service checks the whole file).
constexpr std::size_t kMaxKeyLength = 256;

// Where one profile's remote values live: those in force, those published and the defaults.
struct RemoteFiles {
  CommonOptions common;

  sw::rt::EngineOptions options() const {
    sw::rt::EngineOptions o;
    o.profileDir = common.profile;
    o.contentDir = common.content;
    return o;
  }
  std::string publishedSource() const { return sw::rt::remoteConfigSourceFor(options()); }
  std::string defaultsPath() const { return sw::rt::remoteConfigDefaultsFor(options()); }
  std::string activePath() const { return common.profile + "/remote_config.json"; }
};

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

// The values a fetch would read now, with a note on where they come from: the published file,
// else the content's defaults (which the first publish starts from).
nlohmann::json publishedValues(const RemoteFiles& files, const std::string& source, std::string& note) {
  std::error_code ec;
  if (sw::rt::isHttpUrl(source)) {
    note = "served by " + sw::rt::redactUrl(source) + " (not read here)";
    return nlohmann::json::object();
  }
  if (!std::filesystem::exists(source, ec) && std::filesystem::exists(files.defaultsPath(), ec)) {
    nlohmann::json values = fileValues(files.defaultsPath(), &note);
    note = "none yet; the content's defaults, " + files.defaultsPath() + ", are published";
    return values;
  }
  return fileValues(source, &note);
}

// `remote set` and `remote unset`: one key published, or taken out.
class RemotePublishCommand : public Command {
 public:
  explicit RemotePublishCommand(bool withValue) : withValue_(withValue) {}
  void define(CLI::App& sub) override {
    sub.add_option("KEY", key_, "Remote key")->required();
    if (withValue_)
      sub.add_option("VALUE", value_, "Its text (a record such as RemoteDataCarGame is its JSON text)")->required();
    addCommonOptions(sub, files_.common);
  }
  std::string validate() override {
    if (key_.empty() || key_.size() > kMaxKeyLength) return "a key is 1 to " + std::to_string(kMaxKeyLength) + " characters";
    if (!sw::rt::isUtf8(key_)) return "the key is not UTF-8 text";
    if (!sw::rt::isUtf8(value_)) return "the value is not UTF-8 text";
    return contentCheck(files_.common.content);
  }
  int run() override {
    std::error_code ec;
    std::filesystem::create_directories(files_.common.profile, ec);
    const std::string source = files_.publishedSource();
    std::string error;
    const auto value = withValue_ ? std::optional<std::string>(value_) : std::nullopt;
    if (!value && !sw::rt::isHttpUrl(source)) {
      std::string note;  // an unreadable file is left to the publish, which says so
      const bool present = publishedValues(files_, source, note).contains(key_);
      if (!present && note.rfind("not readable", 0) != 0)
        return fail(1, key_ + " is not published in " + sw::rt::redactUrl(source) + "; nothing was changed");
    }
    if (!sw::rt::LocalRemoteConfig::publishValue(source, key_, value, &error, files_.defaultsPath()))
      return fail(3, error + "; nothing was published");
    if (value) std::cout << key_ << " = " << *value << " (published in " << source << "; in force after the next fetch)\n";
    else std::cout << key_ << " taken out of " << source << "\n";  // a file: a server is refused above
    return 0;
  }

 private:
  bool withValue_;
  RemoteFiles files_;
  std::string key_, value_;
};

class RemoteShowCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    sub.add_flag("--json", json_, "One JSON object: active, publishedSource, published");
    addCommonOptions(sub, files_.common);
  }
  std::string validate() override { return contentCheck(files_.common.content); }
  int run() override {
    std::string activeNote, publishedNote;
    nlohmann::json active = fileValues(files_.activePath(), &activeNote);
    const std::string source = files_.publishedSource();
    const nlohmann::json published = publishedValues(files_, source, publishedNote);
    if (json_) {
      nlohmann::json out = {{"active", active}, {"publishedSource", sw::rt::redactUrl(source)}, {"published", published},
                            {"defaults", files_.defaultsPath()}};
      std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
      return 0;
    }
    auto print = [](const nlohmann::json& values) {
      for (auto& [k, v] : values.items()) std::cout << "  " << k << " = " << v.get<std::string>() << "\n";
    };
    std::cout << "in force (" << files_.activePath() << ")" << (activeNote.empty() ? "" : ": " + activeNote) << "\n";
    print(active);
    std::cout << "published (" << sw::rt::redactUrl(source) << ")" << (publishedNote.empty() ? "" : ": " + publishedNote) << "\n";
    print(published);
    return 0;
  }

 private:
  RemoteFiles files_;
  bool json_ = false;
};

}  // namespace

void addRemoteCommand(CLI::App& app, CommandSet& set) {
  auto* remote = app.add_subcommand("remote", "Publish remote-configuration values and show those in force");
  remote->require_subcommand(1);
  remote->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  set.add<RemotePublishCommand>(*remote, "set", "Publish VALUE under KEY; a fetch of the game reads it", true);
  set.add<RemotePublishCommand>(*remote, "unset", "Take KEY out of the published values", false);
  set.add<RemoteShowCommand>(*remote, "show", "The values in force in the profile, and those published");
}
