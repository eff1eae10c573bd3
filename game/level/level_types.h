/*
 * Declares the one call that registers the level component types.
 */
#pragma once
void registerLevelTypes();
