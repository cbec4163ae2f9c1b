// A pointer to a component's library-side object (a Bullet or Box2D body). Copying a
// component (Instantiate) must never share that object, so a copied handle is empty:
// the copy builds its own when it is enabled.
#pragma once

namespace zv {

template <class T>
struct NativeHandle {
  T* ptr = nullptr;
  NativeHandle() = default;
  NativeHandle(const NativeHandle&) {}
  NativeHandle& operator=(const NativeHandle&) { return *this; }
  T* operator->() const { return ptr; }
  explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace zv
