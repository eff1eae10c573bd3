#pragma once
// The widget module: its component types, its console words, its systems (ui_system.h,
// movie_system.h).
namespace sw::rt {

// Registers Canvas, RectTransform, Text, Image, Button, Animator, ScrollRect, SpriteRenderer.
void registerUiTypes();
// Properties .text .alpha .fill .enabled .interactable .anchoredPosition and the command
// `click TARGET` and `press TARGET` (TARGET: an object path "/Canvas/Play" or an address such as
// "MenuUIManager.Btn_Play"): a tap as a player makes it. `click` fails unmet when the button does
// not take the tap; `press` then does nothing, as for a player.
// Call it after a Console exists (the console's own properties are set up with the first one).
void registerUiConsole();

}  // namespace sw::rt
