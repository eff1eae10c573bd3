// Console words of the game-services stand-in: whether sign-in succeeds, and its log.
#include <string>
#include <vector>

#include "runtime/core/console.h"
#include "runtime/services/local_game_services.h"
#include "runtime/services/services_module.h"

namespace sw::rt {

// Each handler looks up the installed client when it runs, not when it is registered, so the words
// can be registered before a client exists and follow whichever one is installed at the time.
void registerGameServicesConsole() {
  Console::addCommand({"services signin", "ok|fail", "whether the game-services sign-in succeeds",
                       [](Console&, const std::vector<std::string>& a) {
                         LocalGameServices* s = LocalGameServices::installed();
                         if (!s) return CommandResult::unresolved("services: no local game-services client is installed");
                         if (a[0] != "ok" && a[0] != "fail") return CommandResult::unresolved("usage: services signin ok|fail");
                         // Only "ok" and "fail" get this far, so the comparison is false for
                         // "fail" alone.
                         s->setSignInSucceeds(a[0] == "ok");
                         return CommandResult::ok();
                       }});
  Console::addCommand({"services log", "", "print what the game-services client did, one line each",
                       [](Console&, const std::vector<std::string>&) {
                         LocalGameServices* s = LocalGameServices::installed();
                         if (!s) return CommandResult::unresolved("services: no local game-services client is installed");
                         std::string out;
                         // Newlines go between entries, with none at the end; an empty log gives
                         // empty output.
                         for (const auto& l : s->log()) out += (out.empty() ? "" : "\n") + l;
                         return CommandResult::ok(out);
                       }});
  // Without a client this gives no value instead of false, so "not signed in" and "no client" stay
  // distinct.
  Console::addGlobal("Services.signedIn", [] {
    LocalGameServices* s = LocalGameServices::installed();
    return s ? std::optional<Value>(Value(s->isSignedIn())) : std::nullopt;
  });
}

}  // namespace sw::rt
