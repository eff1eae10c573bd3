#pragma once
// Registers the rewards and popups behaviours, and resets their process-lifetime statics.
void registerRewardsTypes();
void resetRewardsProcessState();
