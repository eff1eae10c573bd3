#pragma once
// The advertising subsystem's types and process state.
void registerAdsTypes();
void resetAdsProcessState();
