#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

/// The strict reading of a decimal integer: one optional "+" or "-", then ASCII digits and nothing
/// else, within 64 bits. Nothing for anything else: blanks, a second sign, a number beyond 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text);

/// `decimalInteger` without the "-": one optional "+", then ASCII digits and nothing else.
std::optional<std::int64_t> unsignedDecimal(std::string_view text);

} // namespace platform
