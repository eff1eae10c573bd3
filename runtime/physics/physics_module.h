#pragma once
namespace sw::rt {

// Registers BoxCollider, ConvexCollider and Rigidbody.
void registerPhysicsTypes();
// Console properties .kinematic, .useGravity and .velocity of bodies (on a scene object: its
// Rigidbody) and the global Physics.gravity. Call it once per process.
void registerPhysicsConsole();

}  // namespace sw::rt
