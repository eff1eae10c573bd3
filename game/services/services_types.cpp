#include "services/services_types.h"

#include "platform/registry.h"
#include "services/firebase_events.h"
#include "services/firebase_remote_configuration.h"

void registerServicesTypes() {
  sw::registry().add<FirebaseRemoteConfiguration>("FirebaseRemoteConfiguration");
  sw::registry().add<FirebaseEvents>("FirebaseEvents");
}

void resetServicesProcessState() {
  FirebaseRemoteConfiguration::resetProcessState();
  FirebaseEvents::resetProcessState();
}
