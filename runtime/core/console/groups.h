#pragma once
// The console's own command groups, one file each; the console adds them once per process.
namespace sw::rt {

void addFrameCommands();   // frames, wait
void addSceneCommands();   // launch, scene
void addFieldCommands();   // get, set, expect, call
void addPrefsCommands();   // prefs set|get|delete, expect pref
void addLogCommands();     // expect log, expect no log
void addDeviceCommands();  // clock, network
void addHelpCommand();     // help

}  // namespace sw::rt
