#pragma once
namespace sw::rt {

// Console words of the analytics log, reading the installed LocalAnalytics:
//   expect event NAME [PARAM VALUE]   an event (with that parameter value) since the script began
//   expect property NAME VALUE        a user property set to VALUE since the script began
//   analytics                         prints the records since the script began, one JSON line each
// Call it once per process.
void registerServicesConsole();
// Console words of the remote-configuration stand-in (remote set/unset/next/wait, expect remote).
void registerRemoteConsole();
// Console words of the game-services stand-in (services signin, services log, Services.signedIn).
void registerGameServicesConsole();

}  // namespace sw::rt
