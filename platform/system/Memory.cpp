#include "platform/system/Memory.h"

#include <malloc.h>

namespace platform::memory {

// glibc keeps freed memory for later allocations and gives back only a large free end of the main
// pool by itself; malloc_trim also releases the free pages inside each pool.
void returnFreeMemory() { (void)::malloc_trim(0); }

} // namespace platform::memory
