// The instruction-set levels a build carries a version of its hottest loops for, so that a host
// can say which one its processor runs. Any thread.
#pragma once

namespace platform {

enum class CpuLevel { baseline, x86_64_v3 };

}  // namespace platform
