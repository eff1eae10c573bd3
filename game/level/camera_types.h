/*
 * Declares the call that adds the level's camera behaviours to the registry.
 */
#pragma once
void registerCameraTypes();
