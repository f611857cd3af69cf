#pragma once

// UTF-8 text to and from ICU's strings, for the sources of the string layer that call ICU.

#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::icutext {

/// ICU's string of a UTF-8 text; each ill-formed sequence becomes U+FFFD.
inline icu::UnicodeString fromUTF8(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUTF8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

} // namespace platform::icutext
