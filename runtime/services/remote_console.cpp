// Console words of the remote-configuration stand-in: publish values, steer the next fetch, wait
// for a fetch's answer, and check what is in force.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "runtime/core/console.h"
#include "runtime/core/console/words.h"
#include "runtime/core/utf8_text.h"
#include "runtime/services/local_remote_config.h"
#include "runtime/services/services_module.h"

namespace sw::rt {
namespace {

using console_words::unquote;

// Looks the service up afresh for each command, so a command given before one is installed ends as
// unresolved and f never runs. Otherwise f gets a reference to the installed service and its
// result is passed on unchanged.
template <class F>
CommandResult withRemote(F&& f) {
  LocalRemoteConfig* remote = LocalRemoteConfig::installed();
  if (!remote) return CommandResult::unresolved("remote: no local remote-configuration service is installed");
  return f(*remote);
}

// Serves both set and unset: an empty optional asks for the key's removal, while an empty string
// is still a value. The text is checked before the service is looked up, so bad UTF-8 is reported
// even when none is installed.
CommandResult publish(const std::string& key, const std::optional<std::string>& value) {
  if (!isUtf8(key) || (value && !isUtf8(*value))) return CommandResult::unresolved("remote: the key and value must be UTF-8 text");
  return withRemote([&](LocalRemoteConfig& remote) {
    std::string error;
    if (!LocalRemoteConfig::publishValue(remote.publishedPath(), key, value, &error, remote.defaultsPath()))
      return CommandResult::unresolved("remote: " + error);
    return CommandResult::ok();
  });
}

// Turns one word into the outcome and status that failNextFetch takes. Here failed and cancelled
// differ in outcome alone, both with status Failure, while pending pairs a Completed outcome with
// status Pending. The words are matched exactly, and a different one leaves the service untouched.
CommandResult steerNext(const std::vector<std::string>& a) {
  return withRemote([&](LocalRemoteConfig& remote) {
    const std::string what = a[0];
    if (what == "failed") remote.failNextFetch(RemoteFetchOutcome::Failed, RemoteFetchStatus::Failure);
    else if (what == "cancelled") remote.failNextFetch(RemoteFetchOutcome::Cancelled, RemoteFetchStatus::Failure);
    else if (what == "pending") remote.failNextFetch(RemoteFetchOutcome::Completed, RemoteFetchStatus::Pending);
    else return CommandResult::unresolved("usage: remote next failed|cancelled|pending");
    return CommandResult::ok();
  });
}

CommandResult expectActive(const std::vector<std::string>& a) {
  return withRemote([&](LocalRemoteConfig& remote) {
    const std::string key = unquote(a[0]);
    const std::optional<std::string> got = remote.activeValue(key);
    // Tested on the word as given, before unquoting, so one that still carries its quotes is
    // compared as text and does not ask for absence.
    const bool wantNone = a[1] == "none";
    const std::string want = unquote(a[1]);
    // With none, the key must have no value at all; an empty string in force does not pass.
    // Otherwise the text must be identical: 1.0 in force fails a wanted 1.
    if (wantNone ? !got : (got && *got == want)) return CommandResult::ok();
    return CommandResult::unmet(fmt::format("expect remote {} {}: in force is {}", key, a[1],
                                            got ? "\"" + *got + "\"" : std::string("none")));
  });
}

}  // namespace

void registerRemoteConsole() {
  Console::addCommand({"remote set", "KEY VALUE", "publish VALUE under KEY for the next remote fetch",
                       [](Console&, const std::vector<std::string>& a) { return publish(unquote(a[0]), unquote(a[1])); }});
  Console::addCommand({"remote unset", "KEY", "take KEY out of the published remote values",
                       [](Console&, const std::vector<std::string>& a) { return publish(unquote(a[0]), std::nullopt); }});
  Console::addCommand({"remote next", "failed|cancelled|pending", "what the next remote fetch reports",
                       [](Console&, const std::vector<std::string>& a) { return steerNext(a); }});
  // The fetch answers on its own thread: once it has, the next frame hands the answer to the game.
  Console::addCommand({"remote wait", "", "wait until every remote fetch under way has answered",
                       [](Console&, const std::vector<std::string>&) {
                         return withRemote([](LocalRemoteConfig& remote) {
                           remote.joinFetches();
                           return CommandResult::ok();
                         });
                       }});
  Console::addCommand({"expect remote", "KEY VALUE", "the remote value in force (none: no value)",
                       [](Console&, const std::vector<std::string>& a) { return expectActive(a); }});
}

}  // namespace sw::rt
