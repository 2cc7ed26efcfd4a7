// Temporary, browser build only: the toolchain's C++ library has no std::atomic_ref, which the
// replayer's playing flag still uses. The two operations it needs, on the compiler's atomics.
// Goes away once the replayer keeps that flag in a std::atomic.
#pragma once
#include <atomic>

#if !defined(__cpp_lib_atomic_ref)
namespace std {
template <class T>
struct atomic_ref {
  explicit atomic_ref(T& value) : target(&value) {}
  void store(T value, memory_order order) const { __atomic_store_n(target, value, int(order)); }
  T load(memory_order order) const { return __atomic_load_n(target, int(order)); }
  T* target;
};
}  // namespace std
#endif
