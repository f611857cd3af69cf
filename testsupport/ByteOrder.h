#pragma once

// Four-byte integers written into and read from fixture bytes, in either byte order.

#include "platform/base/Bytes.h"

#include <cstddef>
#include <cstdint>

namespace testsupport {

/// Appends the value, least significant byte first.
inline void putLittle(platform::Bytes& bytes, std::uint32_t value)
{
    for (int shift = 0; shift <= 24; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// Appends the value, most significant byte first.
inline void putBig(platform::Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

/// Overwrites the four bytes at the offset with the value, least significant byte first.
inline void setLittle(platform::Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

/// The four bytes at the offset, least significant byte first.
inline std::uint32_t readLittle(const platform::Bytes& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

} // namespace testsupport
