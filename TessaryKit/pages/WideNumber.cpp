#include "TessaryKit/pages/WideNumber.h"

#include <algorithm>

namespace tessary {

std::string decimal(WideNumber number)
{
    // Digits are taken from the negative side, which holds the smallest number as well.
    const bool negative = number < 0;
    WideNumber rest = negative ? number : -number;
    std::string digits;
    do {
        digits += static_cast<char>('0' - static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace tessary
