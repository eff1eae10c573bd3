#pragma once
void registerStateTypes();
// A new process: every static of this subsystem back to its initial value.
void resetStateProcessState();
