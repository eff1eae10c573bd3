/*
 * Packs a remote configuration answer into the general fields of a replay Event and unpacks it
 * again. The two functions must stay mirror images: the outcome travels in phase, the status in
 * seconds, the values and failure as JSON text.
 */
#include "replay/remote_answer.h"

#include <nlohmann/json.hpp>

namespace replay {

Event eventOf(const sw::rt::LocalRemoteConfig::FetchAnswer& answer, long step) {
  Event e{Event::Kind::RemoteAnswer};
  e.step = step;
  e.id = static_cast<int>(answer.fetch);
  e.phase = static_cast<int>(answer.outcome);
  e.seconds = static_cast<std::int64_t>(answer.status);
  e.down = answer.inFrame;
  nlohmann::json text = nlohmann::json::object();
  // Left out when there are none, so that no values and an empty set of values read back
  // differently.
  if (answer.values) text["values"] = *answer.values;
  if (!answer.failure.empty()) text["failure"] = answer.failure;
  e.text = text.dump();
  return e;
}

std::optional<sw::rt::LocalRemoteConfig::FetchAnswer> answerOf(const Event& e) {
  // The numbers may come from a damaged file, so both are held to 0 to 2 before the casts to
  // enums.
  if (e.kind != Event::Kind::RemoteAnswer || e.phase < 0 || e.phase > 2 || e.seconds < 0 || e.seconds > 2)
    return std::nullopt;
  sw::rt::LocalRemoteConfig::FetchAnswer a;
  a.fetch = e.id;
  a.outcome = static_cast<sw::RemoteFetchOutcome>(e.phase);
  a.status = static_cast<sw::RemoteFetchStatus>(e.seconds);
  a.inFrame = e.down;
  try {
    const nlohmann::json text = nlohmann::json::parse(e.text);
    if (!text.is_object()) return std::nullopt;
    if (text.contains("values")) a.values = text["values"].get<std::map<std::string, std::string>>();
    if (text.contains("failure")) a.failure = text["failure"].get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return a;
}

}  // namespace replay
