#pragma once
// The online services' behaviours: analytics, remote configuration.
void registerServicesTypes();
void resetServicesProcessState();
