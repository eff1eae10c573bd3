#pragma once
// The track hazards and moving props, the sky behaviours, the helicopter and the new-vehicle badge.
void registerHazardTypes();
