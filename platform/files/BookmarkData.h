#pragma once

// Reading the Mac's URL bookmark data (the "book" format) without resolving it: the record of a
// file's path as it was when the bookmark was made, whether or not anything is there now.
//
// Layout, all integers little-endian: a header ("book", the total length, a version, the offset of
// the data area); the data area starts with the offset of the first table of contents; each table
// ("0xFFFFFFFE" after its length, then an identifier, the offset of the next table and an entry
// count) lists entries of key, record offset and flags; each record is its length, its type and
// its bytes. Offsets count from the start of the data area. The key 0x1004 holds the path: an array
// record of offsets of UTF-8 string records, one per path component.

#include "platform/base/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::bookmark {

/// The record types and table keys this reader and the fixtures' writer share.
inline constexpr std::uint32_t stringType = 0x0101;
inline constexpr std::uint32_t dataType = 0x0201;
inline constexpr std::uint32_t numberType = 0x0304; // a 64-bit integer
inline constexpr std::uint32_t arrayType = 0x0601;
inline constexpr std::uint32_t urlType = 0x0901;
inline constexpr std::uint32_t tableMagic = 0xFFFFFFFE;
inline constexpr std::uint32_t headerSize = 48;
inline constexpr std::uint32_t pathKey = 0x1004;
inline constexpr std::uint32_t fileIDsKey = 0x1005;
inline constexpr std::uint32_t volumeURLKey = 0x2002;

/// The path the bookmark records: "/" followed by its components joined with "/" (invalid UTF-8
/// replaced by U+FFFD). Nothing when the bytes are not bookmark data, are cut short, point outside
/// themselves, or record no path, and nothing for a path more than four times as long as the bytes
/// (its components sharing records). Reads only within the bytes given and at most 64 tables of
/// contents; never throws.
std::optional<std::string> path(const Bytes& data);

} // namespace platform::bookmark
