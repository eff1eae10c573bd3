/*
 * Keeps an object's position, rotation and scale relative to its parent, and derives the world
 * values by walking up the parent chain. Setters that take world values convert them to the
 * parent's space first. A setter ends in touched(), and the cached world matrix and rotation are
 * rebuilt on reading when version() shows a change on the chain.
 */
#include <algorithm>
#include <atomic>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace sw {

namespace {
// Stamps for transform versions: each change takes a new, larger one, so the largest stamp along
// an object's parent chain changes whenever anything on the chain does (a reparent stamps the
// child), and never returns to a value it had.
std::atomic<std::uint64_t> g_lastStamp{1};
}  // namespace

// fetch_add returns the old value, so adding 1 gives this change's own stamp: the first call gets
// 2. Relaxed order is enough, as only distinct, growing numbers are needed.
void Transform::touched() { version_ = g_lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// With an own stamp of 5 and a parent at 9 the result is 9, so moving a parent outdates its
// children without visiting them.
std::uint64_t Transform::version() const {
  const GameObject* p = owner_->parent();
  return p ? std::max(version_, p->transform().version()) : version_;
}

glm::mat4 Transform::worldMatrix() const {
  const std::uint64_t v = version();
  if (v == matrixAt_) return world_;
  // Read from the right: scale, then rotate, then move.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  if (GameObject* p = owner_->parent()) world_ = p->transform().worldMatrix() * local;
  else world_ = local;
  matrixAt_ = v;
  return world_;
}

Vec3 Transform::position() const {
  if (!owner_->parent()) return localPosition_;
  // Column 3 of the matrix is its translation.
  return Vec3(worldMatrix()[3]);
}

// The parent's matrix must be invertible here, so no scale on the chain may be zero.
void Transform::setPosition(Vec3 p) {
  if (GameObject* parent = owner_->parent())
    localPosition_ = Vec3(glm::inverse(parent->transform().worldMatrix()) * glm::vec4(p, 1.0f));
  else
    localPosition_ = p;
  touched();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touched();
}

Quat Transform::rotation() const {
  GameObject* p = owner_->parent();
  if (!p) return localRotation_;
  const std::uint64_t v = version();
  if (v == rotationAt_) return worldRotation_;
  // Normalizing keeps rounding errors from building up along a deep chain.
  worldRotation_ = glm::normalize(p->transform().rotation() * localRotation_);
  rotationAt_ = v;
  return worldRotation_;
}

void Transform::setRotation(Quat q) {
  if (GameObject* p = owner_->parent())
    localRotation_ = glm::normalize(glm::inverse(p->transform().rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
  touched();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  touched();
}

Vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }
void Transform::setEulerAngles(Vec3 d) { setRotation(math::fromEuler(d)); }
Vec3 Transform::localEulerAngles() const { return math::toEuler(localRotation_); }
void Transform::setLocalEulerAngles(Vec3 d) { setLocalRotation(math::fromEuler(d)); }

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touched();
}

// A plain product per axis: it leaves out the skew that a rotated child gets under an unevenly
// scaled parent.
Vec3 Transform::lossyScale() const {
  if (GameObject* p = owner_->parent()) return p->transform().lossyScale() * localScale_;
  return localScale_;
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

// In Self space the offset is turned by the rotation but not scaled.
void Transform::translate(Vec3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  Quat r = math::fromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = math::angleAxis(degrees, axis);
  // Turns the offset from the point: at (1,0,0), half a turn about the up axis through the origin
  // gives (-1,0,0).
  setPosition(point + r * (position() - point));
  setRotation(r * rotation());
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // A target this close gives no usable direction, so the rotation stays.
  if (glm::length(d) < 1e-6f) return;
  setRotation(math::lookRotation(d, worldUp));
}

// Directions ignore position and scale and so keep their length; the point versions below apply
// both.
Vec3 Transform::transformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::transformPoint(Vec3 p) const { return Vec3(worldMatrix() * glm::vec4(p, 1.0f)); }
Vec3 Transform::inverseTransformPoint(Vec3 p) const {
  return Vec3(glm::inverse(worldMatrix()) * glm::vec4(p, 1.0f));
}

}  // namespace sw
