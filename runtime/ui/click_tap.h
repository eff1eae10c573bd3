#pragma once
// Who is told of the button taps that reach the game from outside a button's own bindings: a
// recorder keeps them by the button's place in the scene, so that a replay taps the same button.
#include <functional>

namespace sw {
class GameObject;
}

namespace sw::rt {

// Called with the object of each button that takes a tap, before its bindings run; taps that
// those bindings make are not told. Empty: nobody.
void setClickTap(std::function<void(const GameObject& button)> tap);

}  // namespace sw::rt
