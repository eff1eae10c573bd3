/*
 * Adds both loading behaviours to the type registry under their class names and passes the process
 * reset on to LoadingManager.
 */
#include "frontend/loading/loading_types.h"

#include "frontend/loading/loading_manager.h"
#include "frontend/loading/loading_progress_bar.h"

void registerLoadingTypes() {
  auto& r = sw::registry();
  r.add<LoadingManager>("LoadingManager");
  r.add<LoadingProgressBar>("LoadingProgressBar");
}

void resetLoadingProcessState() { LoadingManager::resetProcessState(); }
