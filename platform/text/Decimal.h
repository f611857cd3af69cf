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

/// A number in C notation, whatever the process's locale: one optional sign, then a decimal number
/// with an optional point and exponent, or a hexadecimal one after "0x" with an optional "p" exponent.
/// A number too close to 0 for a double reads as 0 (with its sign); nothing for anything else, for an
/// infinity or a NaN, and for a number too large for a double.
std::optional<double> cNumber(std::string_view text);

} // namespace platform
