#pragma once
void registerAudioTypes();
// A new process: every static of this subsystem back to its initial value.
void resetAudioProcessState();
