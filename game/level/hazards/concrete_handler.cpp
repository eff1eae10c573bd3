/*
 * Switches the parent's body from kinematic to gravity-driven motion; without a parent or a body,
 * entering does nothing.
 */
#include "level/hazards/concrete_handler.h"

void ConcreteHandler::onTriggerEnter(sw::Collider&) {
  sw::GameObject* slab = gameObject()->parent();
  sw::RigidBody* body = slab ? slab->getComponent<sw::RigidBody>() : nullptr;
  if (!body) return;
  body->setKinematic(false);
  body->setUseGravity(true);
}
