#pragma once

#include <cstddef>
#include <functional>

namespace platform {

/// Mixes the hash of a value into a running hash, so that the order of the values matters.
template <typename T>
void hashCombine(std::size_t& seed, const T& value)
{
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace platform
