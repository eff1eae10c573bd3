// The readers of remote values on any text: the record of "RemoteDataCarGame", the reading
// rules for booleans and integers, and the stand-in's reader of published values. Whatever the
// text, nothing crashes, nothing recurses past the caps, and what the rules accept reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/json_record.h"
#include "runtime/services/local_remote_config.h"
#include "services/remote_property_data.h"
#include "services/remote_reading.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void readText(const std::string& text) {
  if (auto b = remote::readBool(text)) {
    // Accepted texts are short words: the rules never accept anything longer than "false".
    check(text.size() <= 5);
  }
  if (auto i = remote::readInt(text)) check(remote::readInt(std::to_string(*i)) == i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readText(text);
  if (auto record = RemotePropertyData::parse(text)) {
    for (const auto* member : {&record->WinCounter, &record->LoseCounter, &record->BackButtonAd, &record->ExtraTwoX}) {
      remote::readInt(*member);
      if (*member) readText(**member);
    }
  }
  const auto parsed = sw::JsonRecord::parseObject(text);
  check(parsed.ok() || parsed.members.empty());
  std::string error;
  const auto values = sw::rt::LocalRemoteConfig::parseValues(text, "fuzz", &error);
  check(error.empty() || values.empty());
  for (const auto& [key, value] : values) {
    readText(key);
    readText(value);
    // A value that is itself a record is read the way the game reads one.
    RemotePropertyData::parse(value);
  }
  return 0;
}
