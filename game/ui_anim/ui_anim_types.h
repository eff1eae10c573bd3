#pragma once
// Registers the interface-animation behaviours, and resets their process-lifetime statics.
void registerUiAnimTypes();
void resetUiAnimProcessState();
