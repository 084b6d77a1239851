// How the process's allocator treats large blocks. The terrain allocates and frees blocks of several
// megabytes for every chunk it meshes and uploads; by default glibc returns them to the kernel and
// faults fresh pages in for the next chunk, which costs more than the meshing itself. Kept in the heap
// instead, they are reused.
#pragma once

namespace korvan::app {

// Call once, first thing in main. Blocks up to 32 MB come from the heap, and up to 32 MB of free heap top
// is kept rather than returned. A no-op where the C library is not glibc.
void keep_large_blocks_for_reuse();

}  // namespace korvan::app
