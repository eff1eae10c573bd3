#pragma once
namespace sw::rt {

// The console command `press TARGET` (TARGET: an object path "/OurCanvas/HUD/PauseButton" or an
// address such as "InGameUIHandler.BTnDoubleReward"): taps the button there as a player would,
// running its bindings. A button that is inactive, disabled or not interactable takes no tap
// and the command still succeeds, as nothing happens for a player either; `click` is the
// strict form that fails then. Call it once per process.
void registerPressCommand();

}  // namespace sw::rt
