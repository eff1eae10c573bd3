#include "services/services_types.h"

#include "platform/registry.h"
#include "services/firebase_remote_configuration.h"

void registerServicesTypes() { sw::registry().add<FirebaseRemoteConfiguration>("FirebaseRemoteConfiguration"); }

void resetServicesProcessState() { FirebaseRemoteConfiguration::resetProcessState(); }
