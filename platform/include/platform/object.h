#pragma once
// Identity of scene objects and components. Every live object owns a slot in
// one table; a handle is (slot, generation), so a handle to a destroyed object
// is recognised as dead even after its slot is reused. Delayed calls, tweens,
// routines and scene references hold handles, never bare pointers.
#include <cstdint>

namespace sw {

struct Handle {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(const Handle&, const Handle&) = default;
};

class Object;
bool isAlive(Handle h);
Object* resolve(Handle h);

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

// A checked reference: get() is null once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}

  T* get() const { return (ptr_ && isAlive(handle_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  // True when the reference was set and its target no longer exists.
  bool dangling() const { return ptr_ && !isAlive(handle_); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  Handle handle_;
};

}  // namespace sw
