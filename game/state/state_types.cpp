/*
 * Registers the state classes by name, so they can be looked up in the registry, and resets what
 * three of them keep for the process.
 */
#include "state/state_types.h"

#include "state/static_variables.h"
#include "state/utility.h"

void registerStateTypes() {
  auto& r = sw::registry();
  r.addStatic<StaticVariables>("StaticVariables");
  r.addStatic<MyGamePrefs>("MyGamePrefs");
  r.add<Utility>("Utility");
  r.add<UtilityVane>("UtilityVane");
  r.add<Vane_SetPrefsHash>("Vane_SetPrefsHash");
  r.add<SetActiveVane>("SetActiveVane");
}

// The StaticVariables reset also covers levels_stamp, the preference-key warnings and coinledger.
void resetStateProcessState() {
  StaticVariables::resetProcessState();
  Utility::resetProcessState();
  Vane_SetPrefsHash::resetProcessState();
}
