/*
 * Makes AudioSource known to the registry by name and gives the console words for the sources'
 * properties and the listener volume.
 */
#include <optional>

#include "platform/audio.h"
#include "platform/registry.h"
#include "runtime/audio/audio_module.h"
#include "runtime/core/console.h"
#include "runtime/core/console/widget_property.h"

namespace sw::rt {

void registerAudioTypes() { registry().add<AudioSource>("AudioSource"); }

void registerAudioConsole() {
  addWidgetProperty("playing", "AudioSource", "isPlaying");
  addWidgetProperty("volume", "AudioSource", "volume");
  addWidgetProperty("enabled", "AudioSource", "enabled");
  Console::addGlobal(
      "Audio.listenerVolume", [] { return std::optional<Value>(Audio::listenerVolume()); },
      [](const Value& v) {
        float f = 0;
        // False refuses a value that does not convert to float and leaves the volume unchanged;
        // the setter clamps the rest to 0..1.
        if (!FieldTraits<float>::from(v, f)) return false;
        Audio::setListenerVolume(f);
        return true;
      });
}

}  // namespace sw::rt
