/*
 * Raises two glibc malloc thresholds through mallopt; with another C library the function is
 * empty.
 */
#include "main/allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvan::app {

void keep_large_blocks_for_reuse() {
#if defined(__GLIBC__)
  // 32 x 2^20 = 33554432 bytes, within mallopt's int.
  constexpr int kLargeBlock = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace korvan::app
