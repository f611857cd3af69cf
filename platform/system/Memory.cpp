#include "platform/system/Memory.h"

#include <malloc.h>

namespace platform::memory {

// glibc keeps freed memory for later allocations and gives back only a large free end of the main
// pool by itself; malloc_trim also releases the free pages inside each pool.
void returnFreeMemory() { (void)::malloc_trim(0); }

// Setting the size fixes it: glibc no longer raises it, nor the free end it keeps, which stays at its
// default of 128 KiB. Blocks of a quarter of a MiB and more are lists of thousands of items, or texts as
// long, which a mapping of their own costs nothing beside.
void returnLargeBlocksAtOnce() { (void)::mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

} // namespace platform::memory
