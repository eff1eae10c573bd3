/*
 * Finds the closest hit along a segment by letting the broadphase propose objects and testing
 * their shapes one by one. castRay starts a Traversal, whose process runs rayShape on an object's
 * shape, or on the children of a compound. Hits are measured as fractions of the segment. `best`
 * starts at 1 and shrinks with each accepted hit, so a later candidate counts only when it is
 * nearer.
 */
#include "runtime/physics/ray_query.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace sw::rt {

namespace {

// Slab test of the segment from + t * (to - from), t in [0, best), against a box of half
// extents `half` centred on `pose`. Updates `best` and `normal` on a hit.
bool rayBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to, float& best,
            btVector3& normal) {
  // A rigid transform does not change t, so fractions found in the box's frame also hold in the
  // world.
  btTransform inv = pose.inverse();
  btVector3 a = inv * from;
  btVector3 d = inv.getBasis() * (to - from);
  // Starting at 0 leaves enterAxis at -1 for a ray that begins inside, since its entry values are
  // negative. Starting tExit at `best` rejects boxes behind the nearest hit so far.
  float tEnter = 0, tExit = best;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: there is no crossing to compute and dividing would blow up,
    // so the start must already lie between them.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    float inv_d = 1.0f / d[i];
    // With half 1, a = -5 and d = 10, t0 is 0.4 and t1 is 0.6, entering by the negative face. With
    // a = 5 and d = -10 they come out as 0.6 and 0.4, so they are swapped and the sign turns
    // positive.
    float t0 = (-half[i] - a[i]) * inv_d;
    float t1 = (half[i] - a[i]) * inv_d;
    float sign = -1;  // entering through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    if (t1 < tExit) tExit = t1;
    if (tEnter > tExit) return false;
  }
  // No entering face: the ray starts inside the box.
  if (enterAxis < 0 || tEnter >= best) return false;
  best = tEnter;
  btVector3 n(0, 0, 0);
  n[enterAxis] = enterSign;
  normal = pose.getBasis() * n;
  return true;
}

bool rayShape(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& pose,
              const btVector3& from, const btVector3& to, float& best, btVector3& normal) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    auto* box = static_cast<const btBoxShape*>(shape);
    // Bullet stores a box's half extents less the margin; this call gives the full size.
    return rayBox(pose, box->getHalfExtentsWithMargin(), from, to, best, normal);
  }
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // Seeded with the nearest hit so far, so that Bullet discards anything further away.
  cb.m_closestHitFraction = best;
  btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
  btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(object), shape, pose, cb);
  if (!cb.hasHit() || cb.m_closestHitFraction >= best) return false;
  best = cb.m_closestHitFraction;
  normal = cb.m_hitNormalWorld.normalized();
  return true;
}

struct Traversal : btBroadphaseRayCallback {
  Traversal(const btVector3& from, const btVector3& to, int group, RayFilter filter, const void* context)
      : from(from), to(to), group(group), filter(filter), context(context) {
    // Needs two distinct points; castRay turns away shorter segments first.
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    length = (to - from).length();
    // The direction has unit length, so the broadphase limit is a distance, not a fraction.
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Returning true moves on to the next proxy; it does not report a hit.
    if (!(group & proxy->m_collisionFilterMask)) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (filter && !filter(o, context)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& pose = o->getWorldTransform();
    btVector3 n;
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      // Children are tested singly so that boxes inside a compound get the slab test and the child
      // index is known.
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (rayShape(o, compound->getChildShape(i), pose * compound->getChildTransform(i), from, to, best, n)) {
          hit = {o, i, best, n};
        }
    } else if (rayShape(o, shape, pose, from, to, best, n)) {
      hit = {o, -1, best, n};
    }
    // Shortens the remaining search: a hit at 0.25 of a 200 m ray leaves 50 m to look through.
    m_lambda_max = best * length;
    return true;
  }

  btVector3 from, to;
  int group;
  RayFilter filter;
  const void* context;
  float length = 0;
  float best = 1;
  RayQueryHit hit;
};

}  // namespace

bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int group, RayQueryHit& hit,
             RayFilter filter, const void* context) {
  hit = RayQueryHit{};
  if ((to - from).length2() < 1e-12f) return false;
  Traversal t(from, to, group, filter, context);
  world.getBroadphase()->rayTest(from, to, t);
  if (!t.hit.object) return false;
  hit = t.hit;
  return true;
}

}  // namespace sw::rt
