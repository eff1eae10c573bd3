#pragma once
void registerLoadingTypes();
// A new process: the pending scene name and the picture counter back to their start values.
void resetLoadingProcessState();
