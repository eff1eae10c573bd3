#include "services/remote_property_data.h"

#include "platform/json_record.h"
#include "platform/log.h"

std::optional<RemotePropertyData> RemotePropertyData::parse(std::string_view text) {
  // The record is four short strings: a few kilobytes and one level of nesting are plenty.
  sw::JsonRecord::Parsed parsed = sw::JsonRecord::parseObject(text, {4096, 2});
  if (!parsed.ok()) {
    sw::log::info("RemoteDataCarGame not read: {}", parsed.error);
    return std::nullopt;
  }
  auto member = [&](const char* name) -> std::optional<std::string> {
    auto it = parsed.members.find(name);
    return it == parsed.members.end() ? std::nullopt : it->second;
  };
  RemotePropertyData d;
  d.WinCounter = member("WinCounter");
  d.LoseCounter = member("LoseCounter");
  d.BackButtonAd = member("BackButtonAd");
  d.ExtraTwoX = member("ExtraTwoX");
  return d;
}
