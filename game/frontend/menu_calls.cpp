/*
 * Forwards the menu's interstitial request to the ad manager through managers::call.
 */
#include "frontend/menu_calls.h"

#include "state/managers.h"

namespace frontend {

void requestInterstitial() { managers::call(calls::AdManager::NormalIntertitialAd); }

}  // namespace frontend
