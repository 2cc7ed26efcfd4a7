// The processor's instruction-set level, asked once. The second version of the hot loops is built
// for x86-64-v3 (AVX2, FMA, BMI2 and their kin); GCC names the level as a whole, older clang only
// its members one by one, so a clang build (the fuzzing build) keeps to the baseline.
#include "platform/system.h"

namespace platform {

CpuLevel system_cpu_level() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  static const CpuLevel level =
      __builtin_cpu_supports("x86-64-v3") ? CpuLevel::x86_64_v3 : CpuLevel::baseline;
  return level;
#else
  return CpuLevel::baseline;
#endif
}

}  // namespace platform
