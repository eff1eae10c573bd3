/*
 * Answers the game's polling calls for touches, pointer, buttons, keys, axes and screen size from
 * one InputState kept as a part of the engine context. The queries leave that state as it is;
 * InputSystem::input() refreshes it at the start of a frame. Names are lower-cased before lookup,
 * to match what queueKey and queueAxis store.
 */
#include <algorithm>
#include <cctype>
#include <set>

#include "platform/input.h"
#include "platform/log.h"
#include "runtime/core/engine_context.h"
#include "runtime/input/input_state.h"

namespace sw::rt {

namespace {
// This run's input, and the unknown axis names already warned about.
struct InputPart {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  InputState state;
  // Kept outside InputState, so resetting the state with a new input system does not repeat the
  // warnings.
  std::set<std::string, std::less<>> warnedAxes;
};
}  // namespace

InputState& inputState() { return context().part<InputPart>().state; }

std::string lowerName(std::string_view name) {
  std::string s(name);
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace sw::rt

namespace sw {
namespace {

bool validButton(int b) { return b >= 0 && b < rt::InputState::kPointerButtons; }

bool keyIn(const std::set<std::string, std::less<>>& keys, std::string_view name) {
  return keys.find(rt::lowerName(name)) != keys.end();
}

// Looks the names up as given, so they must be lower-case. Two keys for one direction count once
// and opposite directions cancel: right and d give 1, right and a give 0.
float keyAxis(std::string_view plusA, std::string_view plusB, std::string_view minusA, std::string_view minusB) {
  const auto& held = rt::inputState().keysHeld;
  auto down = [&](std::string_view k) { return held.find(k) != held.end(); };
  float v = 0;
  if (down(plusA) || down(plusB)) v += 1;
  if (down(minusA) || down(minusB)) v -= 1;
  return v;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(rt::inputState().touches.size()); }

Touch Input::getTouch(int index) {
  const auto& t = rt::inputState().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) {
    log::warning("getTouch({}) with {} touches", index, t.size());
    return {};
  }
  return t[static_cast<std::size_t>(index)];
}

Vec2 Input::pointerPosition() { return rt::inputState().pointerPosition; }
bool Input::getPointerButton(int b) { return validButton(b) && rt::inputState().buttonHeld[b]; }
bool Input::getPointerButtonDown(int b) { return validButton(b) && rt::inputState().buttonDown[b]; }
bool Input::getPointerButtonUp(int b) { return validButton(b) && rt::inputState().buttonUp[b]; }

bool Input::getKey(std::string_view name) { return keyIn(rt::inputState().keysHeld, name); }
bool Input::getKeyDown(std::string_view name) { return keyIn(rt::inputState().keysDown, name); }
bool Input::getKeyUp(std::string_view name) { return keyIn(rt::inputState().keysUp, name); }

// A value set for the axis wins over the keys, even 0: with d held and horizontal set to 0, the
// result is 0 until the axis is cleared.
float Input::getAxis(std::string_view name) {
  const std::string key = rt::lowerName(name);
  const auto& axes = rt::inputState().axes;
  if (auto it = axes.find(key); it != axes.end()) return it->second;
  if (key == "horizontal") return keyAxis("right", "d", "left", "a");
  if (key == "vertical") return keyAxis("up", "w", "down", "s");
  // The insert succeeds only the first time, so polling an unknown axis every frame logs once.
  if (rt::context().part<rt::InputPart>().warnedAxes.insert(key).second) log::warning("unknown input axis '{}'", name);
  return 0;
}

int Screen::width() { return rt::inputState().screenWidth; }
int Screen::height() { return rt::inputState().screenHeight; }

}  // namespace sw
