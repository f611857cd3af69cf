#pragma once

#include <cstdint>
#include <limits>

namespace platform {

/// a + b, stopping at either end of the 64-bit range instead of running past it: sizes read from
/// outside (a plan or a journal read back from its file) may add up to more than it holds.
constexpr std::int64_t saturatingSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

} // namespace platform
