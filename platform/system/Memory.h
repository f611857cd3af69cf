#pragma once

namespace platform::memory {

/// Hands back to the system the memory the allocator holds free, in every thread's pool: what freed
/// blocks left in whole pages and at the pools' ends. The blocks in use stay where they are. Costs a
/// walk of the pools, a few milliseconds; never fails.
void returnFreeMemory();

} // namespace platform::memory
