#pragma once
// The online services' behaviours: remote configuration.
void registerServicesTypes();
void resetServicesProcessState();
