#pragma once
// The menu's behaviours: main menu, cross-promotion page, level map, garage, snap list.
void registerFrontendTypes();
