#pragma once

// Page arithmetic on numbers read from stored settings (a first number, a Bates start, a line count
// before a page) can leave the 64-bit range; it is done in 128 bits, where such sums always fit, and the
// exact result is printed.

#include <string>

namespace tessary {

__extension__ typedef __int128 WideNumber;

/// The decimal text, a minus sign before a negative number.
std::string decimal(WideNumber number);

} // namespace tessary
