// A counting replacement of the global operator new, for the programs that measure
// heap allocations per frame (bench_alloc and the steady-allocation test). It
// defines the replaceable operators, so include it in exactly one file of such a
// program. `zvalloc::count` counts every allocation; `zvalloc::onAllocate`, when
// set, is called for each one and must not allocate itself.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace zvalloc {
inline std::atomic<unsigned long> count{0};
inline void (*onAllocate)() = nullptr;

inline void* Allocate(std::size_t n) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (onAllocate) onAllocate();
  return std::malloc(n ? n : 1);
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
  count.fetch_add(1, std::memory_order_relaxed);
  if (onAllocate) onAllocate();
  void* p = nullptr;
  const std::size_t align = std::max(sizeof(void*), static_cast<std::size_t>(a));
  return posix_memalign(&p, align, n ? n : 1) == 0 ? p : nullptr;
}
}  // namespace zvalloc

// The replaced operators pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (void* p = zvalloc::Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return zvalloc::Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return zvalloc::Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = zvalloc::AllocateAligned(n, a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
