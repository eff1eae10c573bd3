#pragma once
// The online services' behaviours: analytics, remote configuration, game services.
void registerServicesTypes();
void resetServicesProcessState();
