/*
 * Plays and stops a level's particle effects. The two start-particle methods schedule each other
 * by name, so one call to StartParticleOn keeps the blinking going.
 */
#include "level/save_point_manager.h"

void SavePointManager::StartParticleOn() {
  // Clearing the flag breaks the chain at the next call; setting it again needs a fresh
  // StartParticleOn.
  if (!_StartParticleIsActive) return;
  for (auto& p : ListOfStartParticles)
    if (p) p->play();
  invoke("StopParticleOff", 2.0f);
}

void SavePointManager::StopParticleOff() {
  if (!_StartParticleIsActive) return;
  for (auto& p : ListOfStartParticles)
    if (p) p->stop();
  invoke("StartParticleOn", 2.0f);
}

// Plays the end particles without checking the flag or scheduling a stop.
void SavePointManager::EndParticleActivate() {
  for (auto& p : ListOfEndParticles)
    if (p) p->play();
}

void SavePointManager::describe(sw::TypeBuilder<SavePointManager>& t) {
  t.field("LastSavePointPos", &SavePointManager::LastSavePointPos);
  t.field("ListOfStartParticles", &SavePointManager::ListOfStartParticles);
  t.field("ListOfEndParticles", &SavePointManager::ListOfEndParticles);
  t.field("_StartParticleIsActive", &SavePointManager::_StartParticleIsActive);
  t.field("CameraRotateObj", &SavePointManager::CameraRotateObj);
  t.op("StartParticleOn", &SavePointManager::StartParticleOn);
  t.op("StopParticleOff", &SavePointManager::StopParticleOff);
  t.op("EndParticleActivate", &SavePointManager::EndParticleActivate);
}
