#pragma once
// A stand-in for the ad manager, registered under its name while the ads subsystem does not
// register one: it counts what the front end asks of it.
#include <typeindex>

#include "platform/behaviour.h"

namespace frontend_test {

class AdManagerProbe final : public sw::Behaviour {
 public:
  static inline int hides = 0;
  static inline int interstitials = 0;
  void DeactivateBannerInGame() { ++hides; }
  void NormalIntertitialAd() { ++interstitials; }
  static void describe(sw::TypeBuilder<AdManagerProbe>& t) {
    t.op("DeactivateBannerInGame", &AdManagerProbe::DeactivateBannerInGame);
    t.op("NormalIntertitialAd", &AdManagerProbe::NormalIntertitialAd);
  }
  // The probe's type, registered on first use; null when the ads subsystem registers its own.
  static const sw::TypeInfo* type() {
    const sw::TypeInfo* ads = sw::registry().find("AdManager");
    if (ads && ads->cppType != std::type_index(typeid(AdManagerProbe))) return nullptr;
    if (!ads) ads = &sw::registry().add<AdManagerProbe>("AdManager");
    hides = interstitials = 0;
    return ads;
  }
};

}  // namespace frontend_test
