#include "frontend/menu_calls.h"

#include "state/managers.h"

namespace frontend {

void requestInterstitial() { managers::call("AdManager", "NormalIntertitialAd"); }

}  // namespace frontend
