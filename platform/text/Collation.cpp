#include "platform/text/Collation.h"

#include "platform/text/ICUText.h"
#include "platform/text/Unicode.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <vector>

namespace platform {

namespace {

std::unique_ptr<icu::Collator> makeCollator(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (!collator)
        return nullptr;
    // Tertiary strength: base letters decide first, then accents, then letter case.
    status = U_ZERO_ERROR;
    collator->setAttribute(UCOL_STRENGTH, UCOL_TERTIARY, status);
    status = U_ZERO_ERROR;
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    // Composed and decomposed spellings of one name sort as one.
    status = U_ZERO_ERROR;
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return collator;
}

} // namespace

struct NameCollator::Collator {
    std::unique_ptr<icu::Collator> icu;
};

const NameCollator& NameCollator::current()
{
    // ICU reads the process's locale from the environment; the C locale comes out as "en_US_POSIX",
    // whose collation is plain code-point order. No Mac user has that locale: its language and region
    // stand in.
    static const NameCollator collator([]() -> std::string {
        const icu::Locale& locale = icu::Locale::getDefault();
        if (std::string_view(locale.getVariant()) == "POSIX")
            return icu::Locale(locale.getLanguage(), locale.getCountry()).getName();
        return locale.getName();
    }());
    return collator;
}

NameCollator::NameCollator(std::string_view locale) : collator_(std::make_unique<Collator>())
{
    collator_->icu = makeCollator(icu::Locale::createCanonical(std::string(locale).c_str()));
}

NameCollator::~NameCollator() = default;

int NameCollator::compare(std::string_view a, std::string_view b) const
{
    if (!collator_->icu)
        return unicode::canonicalCompare(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator_->icu->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                    icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return unicode::canonicalCompare(a, b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string NameCollator::sortKey(std::string_view text) const
{
    if (!collator_->icu)
        return unicode::composed(text);
    const icu::UnicodeString unicode = icutext::fromUTF8(text);
    std::vector<uint8_t> key(64);
    int32_t length = collator_->icu->getSortKey(unicode, key.data(), static_cast<int32_t>(key.size()));
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(length));
        length = collator_->icu->getSortKey(unicode, key.data(), length);
    }
    // The key ends with a zero byte, which plain string order does not need.
    if (length > 0)
        --length;
    return std::string(key.begin(), key.begin() + length);
}

} // namespace platform
