#pragma once

#include <string>
#include <string_view>

namespace binsentry {

/// The report file's line for an offered app, without its line feed: "offer " and the item's name with
/// its extension. A name is any bytes but "/" and NUL, so each control character (C0 and C1 alike),
/// DEL, the line and paragraph separators (U+2028, U+2029) and each byte that is not part of UTF-8 are
/// written as bytes "\xHH", and a backslash "\\": no name can end its line early or pass for a second
/// one, and the line stays UTF-8.
std::string reportLine(std::string_view name);

} // namespace binsentry
