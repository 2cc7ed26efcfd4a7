// The one guard of the C interface: a call that may throw (it allocates, or the standard library
// refuses) runs inside it, and what it throws comes out as a result, so that no exception leaves
// the library. On the caller's thread.
#pragma once
#include <new>

#include "fc14/fc14.h"

namespace fc14 {

// call() as a result: FC14_ERROR_NO_MEMORY when it runs out of memory, FC14_ERROR_INTERNAL for
// anything else it throws.
template <typename Call>
fc14_result guarded(Call call) noexcept {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return FC14_ERROR_NO_MEMORY;
  } catch (...) {
    return FC14_ERROR_INTERNAL;
  }
}

}  // namespace fc14
