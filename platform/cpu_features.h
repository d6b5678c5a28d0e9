// The vector instruction sets this processor offers the drawing, mixing and
// synthesiser kernels, asked of the processor once.
#pragma once

namespace plat {

#if defined(__x86_64__) || defined(__i386__)

inline bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// AVX-512 with its byte and word instructions.
inline bool CpuHasAvx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return has;
}

// The same, with the masked 128- and 256-bit forms as well.
inline bool CpuHasAvx512Vl() {
  static const bool has = CpuHasAvx512() && __builtin_cpu_supports("avx512vl");
  return has;
}

#endif

}  // namespace plat
