#pragma once
// Who is told of the button taps that reach the game from outside a button's own bindings: a
// recorder keeps them by the button's object path, so that a replay taps the same button.
#include <functional>
#include <string>

namespace sw::rt {

// Called with the path of each button that takes a tap, before its bindings run; taps that
// those bindings make are not told. Empty: nobody.
void setClickTap(std::function<void(const std::string& path)> tap);

}  // namespace sw::rt
