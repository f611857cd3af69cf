#pragma once

namespace platform::memory {

/// Hands back to the system the memory the allocator holds free, in every thread's pool: what freed
/// blocks left in whole pages and at the pools' ends. The blocks in use stay where they are. Costs a
/// walk of the pools, a few milliseconds; never fails.
void returnFreeMemory();

/// From now on, the allocator maps every large block on its own and gives it back to the system as it
/// is freed. Left to itself, glibc raises the size from which it does so to the largest block freed so
/// far (up to 32 MiB), and then keeps twice that free at the end of each thread's pool, where
/// `returnFreeMemory` does not reach: once a removal of tens of thousands of items had freed its lists,
/// the next ones took theirs from the pools, and the program held them for good. Called once, at the
/// start of the program; never fails.
void returnLargeBlocksAtOnce();

} // namespace platform::memory
