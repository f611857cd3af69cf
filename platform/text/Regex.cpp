#include "platform/text/Regex.h"

#include "platform/base/Fatal.h"
#include "platform/text/ICUText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace platform {

using icutext::fromUTF8;

struct Regex::Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
};

Regex::Regex(std::string_view pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    pattern_ = std::make_unique<Pattern>();
    pattern_->compiled.reset(icu::RegexPattern::compile(fromUTF8(pattern), 0, where, status));
    if (U_FAILURE(status) || !pattern_->compiled) {
        std::string message = "Regular expression does not compile: ";
        message.append(pattern);
        fatal(message);
    }
}

Regex::~Regex() = default;

bool Regex::isFound(std::string_view text) const
{
    const icu::UnicodeString input = fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

std::string Regex::replacingAll(std::string_view text, std::string_view replacement) const
{
    const icu::UnicodeString input = fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    // A matcher holds the state of one search; the compiled pattern is shared between threads.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return std::string(text);
    // In a replacement "$" starts a group reference and a backslash escapes; both are escaped here.
    icu::UnicodeString literal;
    const icu::UnicodeString given = fromUTF8(replacement);
    for (int32_t i = 0; i < given.length(); ++i) {
        const char16_t unit = given.charAt(i);
        if (unit == u'$' || unit == u'\\')
            literal.append(u'\\');
        literal.append(unit);
    }
    const icu::UnicodeString result = matcher->replaceAll(literal, status);
    if (U_FAILURE(status))
        return std::string(text);
    return icutext::toUTF8(result);
}

} // namespace platform
