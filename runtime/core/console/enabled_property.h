#pragma once
// The "enabled" flag of a component as a registry property, so the console can read and write it
// like any field (scene files set it through the loader's own "enabled" key).
#include "platform/registry.h"

namespace sw::rt {

template <class T>
void addEnabledProperty(TypeBuilder<T>& t) {
  t.template property<bool>("enabled", [](T& c) { return c.enabled(); }, [](T& c, bool on) { c.setEnabled(on); });
}

}  // namespace sw::rt
