#pragma once
// Behaviours that live for the whole process survive scene loads, and only the first instance
// does: a later scene that brings its own copy sees that copy remove its object again.
#include "platform/scene.h"

// The once-per-process form: `registered` is the class's flag (cleared only for a new process).
// Returns true when `self` is the first (its object now survives scene loads and `registered`
// is set); false when it is a later copy, whose object is now destroyed.
inline bool surviveSceneLoadsOnce(sw::Component& self, bool& registered) {
  if (registered) {
    sw::Component::destroy(self.gameObject());
    return false;
  }
  self.gameObject()->dontDestroyOnLoad();
  registered = true;
  return true;
}

// The form that follows the live instance: a copy may take over once the survivor is destroyed
// (its onDestroy clears `instance`). Returns true and sets `instance` when `self` survives.
template <class T>
bool surviveSceneLoadsOnce(T& self, T*& instance) {
  bool taken = instance && instance != &self;
  if (!surviveSceneLoadsOnce(self, taken)) return false;
  instance = &self;
  return true;
}
