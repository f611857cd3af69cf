#include "platform/text/Regex.h"

#include "platform/base/Fatal.h"
#include "platform/text/ICUText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <mutex>

namespace platform {

using icutext::fromUTF8;

struct Regex::Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
    // A matcher is costlier to make than most searches of a line: one is kept for the searches of
    // `isFound`, and a search that finds it taken by another thread makes its own.
    std::mutex lock;
    std::unique_ptr<icu::RegexMatcher> matcher;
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

namespace {

/// The UTF-8 text read where it lies, without a copy; each ill-formed sequence reads as U+FFFD.
class UTF8Text {
public:
    explicit UTF8Text(std::string_view text)
    {
        utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status_);
    }
    ~UTF8Text() { utext_close(&text_); }
    UTF8Text(const UTF8Text&) = delete;
    UTF8Text& operator=(const UTF8Text&) = delete;

    bool ok() const { return U_SUCCESS(status_); }
    UText* get() { return &text_; }

private:
    UErrorCode status_ = U_ZERO_ERROR;
    UText text_ = UTEXT_INITIALIZER;
};

bool findIn(icu::RegexMatcher& matcher, UText* input)
{
    UErrorCode status = U_ZERO_ERROR;
    // The matcher takes the text as it is, without copying it, until the next reset.
    matcher.reset(input);
    const bool found = matcher.find(status);
    return U_SUCCESS(status) && found;
}

} // namespace

bool Regex::isFound(std::string_view text) const
{
    UTF8Text input(text);
    if (!input.ok())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    if (std::unique_lock guard(pattern_->lock, std::try_to_lock); guard) {
        if (!pattern_->matcher)
            pattern_->matcher.reset(pattern_->compiled->matcher(status));
        if (U_FAILURE(status) || !pattern_->matcher) {
            pattern_->matcher.reset();
            return false;
        }
        const bool found = findIn(*pattern_->matcher, input.get());
        // The text is the caller's: the kept matcher lets go of it before it goes.
        static const icu::UnicodeString nothing;
        pattern_->matcher->reset(nothing);
        return found;
    }
    std::unique_ptr<icu::RegexMatcher> matcher(pattern_->compiled->matcher(status));
    return U_SUCCESS(status) && matcher && findIn(*matcher, input.get());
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
