#include "platform/text/Regex.h"

#include "platform/base/Fatal.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

icu::UnicodeString unicodeOf(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

} // namespace

struct Regex::Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
};

Regex::Regex(std::string_view pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    pattern_ = std::make_unique<Pattern>();
    pattern_->compiled.reset(icu::RegexPattern::compile(unicodeOf(pattern), 0, where, status));
    if (U_FAILURE(status) || !pattern_->compiled) {
        std::string message = "Regular expression does not compile: ";
        message.append(pattern);
        fatal(message);
    }
}

Regex::~Regex() = default;

bool Regex::isFound(std::string_view text) const
{
    const icu::UnicodeString input = unicodeOf(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return false;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

std::string Regex::replacingAll(std::string_view text, std::string_view replacement) const
{
    const icu::UnicodeString input = unicodeOf(text);
    UErrorCode status = U_ZERO_ERROR;
    // A matcher holds the state of one search; the compiled pattern is shared between threads.
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return std::string(text);
    // In a replacement "$" starts a group reference and a backslash escapes; both are escaped here.
    icu::UnicodeString literal;
    const icu::UnicodeString given = unicodeOf(replacement);
    for (int32_t i = 0; i < given.length(); ++i) {
        const char16_t unit = given.charAt(i);
        if (unit == u'$' || unit == u'\\')
            literal.append(u'\\');
        literal.append(unit);
    }
    const icu::UnicodeString result = matcher->replaceAll(literal, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string output;
    result.toUTF8String(output);
    return output;
}

} // namespace platform
