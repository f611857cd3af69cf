#pragma once

// Ed25519 signatures (RFC 8032), as update feeds sign their archives: the key and the signature come
// as standard Base64 text, the signed bytes as they lie in memory.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/Bytes.h"

namespace platform::EdDSA {

/// Whether `signature` is a valid Ed25519 signature of `bytes` under `key`. False for text that is not
/// strict Base64 (a line break or any other character outside the alphabet included), a key of other
/// than 32 bytes, a signature of other than 64 bytes, and a signature that does not hold. Never throws.
bool verify(std::string_view signature, std::span<const std::uint8_t> bytes, std::string_view key) noexcept;

/// Standard Base64 with its padding, nothing ignored and the whole text consumed; nothing when the
/// text is not that.
std::optional<Bytes> decodeBase64(std::string_view text);

} // namespace platform::EdDSA
