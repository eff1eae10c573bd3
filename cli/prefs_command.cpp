#include <charconv>
#include <filesystem>
#include <iostream>

#include <fmt/format.h>

#include "commands.h"
#include "platform/prefs.h"
#include "runtime/core/log_capture.h"
#include "runtime/prefs/sqlite_pref_backend.h"

namespace {

std::string show(const sw::PrefValue& v) {
  switch (v.type) {
    case sw::PrefType::Int: return fmt::format("{} (int)", v.i);
    case sw::PrefType::Float: return fmt::format("{} (float)", v.f);
    case sw::PrefType::String: return fmt::format("\"{}\" (string)", v.s);
  }
  return "";
}

// "12" is an int, "1.5" a float, anything else (or "quoted") a string, unless a type is given.
bool parseValue(const std::string& text, const std::string& type, sw::PrefValue& out) {
  std::int32_t i;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
  bool isInt = ec == std::errc() && p == text.data() + text.size();
  char* end = nullptr;
  float f = std::strtof(text.c_str(), &end);
  bool isFloat = !text.empty() && end == text.c_str() + text.size();
  if (type == "int") {
    if (!isInt) return false;
    out = sw::PrefValue::ofInt(i);
  } else if (type == "float") {
    if (!isFloat) return false;
    out = sw::PrefValue::ofFloat(f);
  } else if (type == "string") {
    out = sw::PrefValue::ofString(text);
  } else if (isInt) {
    out = sw::PrefValue::ofInt(i);
  } else if (isFloat) {
    out = sw::PrefValue::ofFloat(f);
  } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    out = sw::PrefValue::ofString(text.substr(1, text.size() - 2));
  } else {
    out = sw::PrefValue::ofString(text);
  }
  return true;
}

}  // namespace

void addPrefsCommand(CLI::App& app, int& exitCode) {
  auto* prefs = app.add_subcommand("prefs", "Read and edit a profile's stored progress");
  prefs->require_subcommand(1);
  static CommonOptions common;
  static std::string key, value, type;
  auto open = [] {
    std::error_code ec;
    std::filesystem::create_directories(common.profile, ec);
    return std::make_unique<sw::rt::SqlitePrefBackend>(common.profile + "/prefs.db");
  };
  auto* list = prefs->add_subcommand("list", "Every stored key with its value and type");
  addCommonOptions(*list, common);
  list->callback([open] {
    auto store = open();
    for (auto& [k, v] : store->all()) std::cout << k << " = " << show(v) << "\n";
  });
  auto* get = prefs->add_subcommand("get", "One key's value and type (none when absent)");
  get->add_option("KEY", key)->required();
  addCommonOptions(*get, common);
  get->callback([open, &exitCode] {
    auto store = open();
    auto v = store->get(key);
    std::cout << key << " = " << (v ? show(*v) : std::string("none")) << "\n";
    if (!v) exitCode = 1;
  });
  auto* set = prefs->add_subcommand("set", "Store a value: 12 is an int, 1.5 a float, other text a string");
  set->add_option("KEY", key)->required();
  set->add_option("VALUE", value)->required();
  set->add_option("--type", type, "Force the type")->check(CLI::IsMember({"int", "float", "string"}));
  addCommonOptions(*set, common);
  set->callback([open, &exitCode] {
    sw::PrefValue v;
    if (!parseValue(value, type, v)) {
      std::cerr << "stuntway prefs set: '" << value << "' is not a " << type << "\n";
      exitCode = 2;
      return;
    }
    auto store = open();
    store->set(key, v);
    std::cout << key << " = " << show(v) << "\n";
  });
  auto* reset = prefs->add_subcommand("reset", "Delete every stored value of the profile (a fresh install)");
  addCommonOptions(*reset, common);
  reset->callback([open] {
    auto store = open();
    store->clear();
    std::cout << "profile " << common.profile << " reset\n";
  });
}
