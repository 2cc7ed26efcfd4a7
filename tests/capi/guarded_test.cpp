// The C interface's guard: what a call throws comes out as a result (out of memory, or an
// unexpected failure), and what it returns passes through.
#include "capi/guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace fc14 {
namespace {

TEST(Guarded, WhatIsThrownBecomesAResult) {
  EXPECT_EQ(guarded([] { return FC14_ERROR_TOO_LARGE; }), FC14_ERROR_TOO_LARGE);
  EXPECT_EQ(guarded([]() -> fc14_result { throw std::bad_alloc(); }), FC14_ERROR_NO_MEMORY);
  EXPECT_EQ(guarded([] {
              std::vector<int> v;
              v.reserve(v.max_size() + 1);  // length_error: the standard library's refusal
              return FC14_OK;
            }),
            FC14_ERROR_INTERNAL);
  EXPECT_EQ(guarded([]() -> fc14_result { throw 7; }), FC14_ERROR_INTERNAL);
}

}  // namespace
}  // namespace fc14
