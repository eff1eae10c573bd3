#pragma once
// Ray casts through the broadphase with an exact test for boxes. Bullet's own ray test against a
// box goes through a convex cast that misses about half the rays on a box 2 km long and lands
// up to half a metre off: track pieces and fail volumes are long boxes, so boxes (alone or in a
// compound) get a slab test here; other shapes keep Bullet's test. Like Bullet's, a ray that
// starts inside a shape does not hit it.
#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace sw::rt {

struct RayQueryHit {
  const btCollisionObject* object = nullptr;
  int child = -1;       // compound child hit, or -1
  float fraction = 1;   // of the way from `from` to `to`
  btVector3 normal{0, 0, 0};  // world space, unit length
};

// Whether an object takes part (besides the collision-group test).
using RayFilter = bool (*)(const btCollisionObject* object, const void* context);

// The closest hit between `from` and `to` among the objects whose collision mask admits `group`
// and that the filter accepts (no filter: all).
bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int group, RayQueryHit& hit,
             RayFilter filter = nullptr, const void* context = nullptr);

}  // namespace sw::rt
