/*
 * Checks, normalizes, changes case in, splits and trims UTF-8 text, with ICU doing the work beyond
 * ASCII. Comparing and hashing both rest on the composed form, so texts that are canonically equal
 * also hash alike. Ill-formed bytes are treated in two ways: normalization and case mapping keep
 * them through eachWellFormedRun, whereas functions such as repaired, codePoints and folded turn
 * them into U+FFFD. trimmedPart and split return views into the caller's text, which must outlive
 * them.
 */
#include "platform/text/Unicode.h"

#include "platform/text/ICUText.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

namespace platform::unicode {

namespace {

using icutext::fromUTF8;
using icutext::toUTF8;

// U8_NEXT moves i past one sequence and makes c negative for an ill-formed one, such as a stray
// continuation byte, an encoded surrogate or a cut-off tail. Empty text passes.
bool isWellFormed(std::string_view text)
{
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

// The instances belong to ICU and must not be deleted. Null tells the callers to go on without
// normalizing.
const icu::Normalizer2* normalizer(bool compose)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* instance =
        compose ? icu::Normalizer2::getNFCInstance(status) : icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? instance : nullptr;
}

// The text with `change` applied to each well-formed run and the bytes of every ill-formed sequence
// kept as they are: texts of different bytes never come out alike, and no run borrows from another.
template <typename Change>
std::string eachWellFormedRun(std::string_view text, Change change)
{
    if (isWellFormed(text))
        return change(text);
    std::string result;
    result.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t runStart = 0, i = 0;
    while (i < length) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0)
            continue;
        // For "a", 0xFF, "b" the bad byte at 1 sends "a" through change, is then copied itself and
        // moves runStart to 2; "b" is left for the step after the loop. Between two adjacent bad
        // sequences there is no run to change.
        if (at > runStart)
            result += change(text.substr(static_cast<std::size_t>(runStart), static_cast<std::size_t>(at - runStart)));
        result.append(text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(i - at)));
        runStart = i;
    }
    if (length > runStart)
        result += change(text.substr(static_cast<std::size_t>(runStart)));
    return result;
}

// The text in canonical composition or decomposition; a run ICU cannot normalize stays as it is.
std::string normalized(std::string_view text, bool compose)
{
    // ASCII text is the same in both forms.
    if (isASCII(text))
        return std::string(text);
    const auto* form = normalizer(compose);
    if (!form)
        return std::string(text);
    return eachWellFormedRun(text, [form](std::string_view run) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString result = form->normalize(fromUTF8(run), status);
        return U_SUCCESS(status) ? toUTF8(result) : std::string(run);
    });
}

// The code point that starts at `at`, which moves past it; a negative value for an invalid sequence,
// which `at` then moves past as a whole.
UChar32 nextCodePoint(std::string_view text, int32_t& at)
{
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), at, static_cast<int32_t>(text.size()), c);
    return c;
}

} // namespace

bool isValidUTF8(std::string_view text) { return isASCII(text) || isWellFormed(text); }

bool isASCII(std::string_view text)
{
    // Eight bytes at a time: every file name of a search passes through here several times.
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        // memcpy reads the word from any alignment, and the mask tests the top bit of every byte,
        // so byte order does not matter. Up to seven bytes remain for the loop below.
        std::memcpy(&word, text.data() + at, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80)
            return false;
    return true;
}

bool isComposed(std::string_view text)
{
    if (isASCII(text))
        return true;
    // Ill-formed text counts as not composed, which sends canonicalCompare and canonicalHash
    // through composed, where its well-formed runs are still normalized.
    if (!isWellFormed(text))
        return false;
    const auto* nfc = normalizer(true);
    // Without a normalizer composed returns its input unchanged, and this answer agrees with that.
    if (!nfc)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const bool normal = nfc->isNormalized(fromUTF8(text), status);
    return U_SUCCESS(status) && normal;
}

std::string composed(std::string_view text) { return normalized(text, true); }

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    // Normalization leaves ASCII alone, so different ASCII texts cannot be equivalent. "é" as one
    // code point and as "e" with U+0301 differ in bytes and are settled by composing both.
    if (isASCII(a) && isASCII(b))
        return false;
    return composed(a) == composed(b);
}

int canonicalCompare(std::string_view a, std::string_view b)
{
    // Byte order of UTF-8 is code-point order.
    if (isComposed(a) && isComposed(b))
        return a.compare(b);
    return composed(a).compare(composed(b));
}

std::size_t canonicalHash(std::string_view text)
{
    // The standard gives a string and a view of the same characters the same hash, so this
    // shortcut saves the copy without changing the result. Both branches must hash the composed
    // form, or equal texts would hash apart.
    if (isComposed(text))
        return std::hash<std::string_view>{}(text);
    return std::hash<std::string>{}(composed(text));
}

std::string decomposed(std::string_view text) { return normalized(text, false); }

std::string repaired(std::string_view text)
{
    // Valid text comes back byte for byte; otherwise the trip through UTF-16 does the repair, as
    // fromUTF8 replaces each bad sequence.
    if (isValidUTF8(text))
        return std::string(text);
    return toUTF8(fromUTF8(text));
}

std::string lowercased(std::string_view text)
{
    if (isASCII(text)) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return result;
    }
    return eachWellFormedRun(text, [](std::string_view run) {
        icu::UnicodeString value = fromUTF8(run);
        // The root locale keeps the result independent of the user's language: "I" becomes "i",
        // not the dotless letter of Turkish.
        value.toLower(icu::Locale::getRoot());
        return toUTF8(value);
    });
}

std::string uppercased(std::string_view text)
{
    if (isASCII(text)) {
        std::string result(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return result;
    }
    return eachWellFormedRun(text, [](std::string_view run) {
        icu::UnicodeString value = fromUTF8(run);
        // The full mapping may lengthen the text: "ß" becomes "SS".
        value.toUpper(icu::Locale::getRoot());
        return toUTF8(value);
    });
}

std::u32string codePoints(std::string_view text)
{
    std::u32string result;
    result.reserve(text.size());
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        result.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return result;
}

std::string utf8(char32_t codePoint) { return utf8(std::u32string_view(&codePoint, 1)); }

std::string utf8(std::u32string_view points)
{
    std::string result;
    result.reserve(points.size());
    for (char32_t c : points) {
        uint8_t buffer[4];
        int32_t length = 0;
        UBool failed = false;
        // Surrogates and values above 0x10FFFF have no UTF-8 form and fail here; U+FFFD takes
        // their place, as the bytes EF BF BD.
        U8_APPEND(buffer, length, 4, static_cast<UChar32>(c), failed);
        if (failed) {
            length = 0;
            U8_APPEND_UNSAFE(buffer, length, 0xFFFD);
        }
        result.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return result;
}

// Gives a form of the text without case, nonspacing marks or character width. The steps build on
// each other: width forms are replaced, case is folded, and decomposition then parts letters from
// their accents so that the last loop can drop these. U+FF21 becomes "A" and then "a"; "É" becomes
// "é", then "e" with U+0301, then "e".
std::string folded(std::string_view text)
{
    if (isASCII(text))
        return lowercased(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKDInstance(status);
    const icu::UnicodeString source = fromUTF8(text);
    icu::UnicodeString value;
    for (int32_t i = 0; i < source.length();) {
        const UChar32 c = source.char32At(i);
        // A code point above U+FFFF takes two UTF-16 units, so the index moves by one or two.
        i += U16_LENGTH(c);
        icu::UnicodeString ordinary;
        // Only the width forms lose their compatibility mapping: other compatibility characters ("ﬁ",
        // "²") keep their identity, as transliteration is not folding.
        if (c >= 0xFF00 && c <= 0xFFEF && compatibility && compatibility->getDecomposition(c, ordinary))
            value.append(ordinary);
        else
            value.append(c);
    }
    value.foldCase(U_FOLD_CASE_DEFAULT);
    const auto* nfd = normalizer(false);
    if (nfd) {
        status = U_ZERO_ERROR;
        icu::UnicodeString decomposedValue = nfd->normalize(value, status);
        if (U_SUCCESS(status))
            value = std::move(decomposedValue);
    }
    icu::UnicodeString result;
    for (int32_t i = 0; i < value.length();) {
        const UChar32 c = value.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) != U_NON_SPACING_MARK)
            result.append(c);
    }
    return toUTF8(result);
}

std::vector<std::string> characters(std::string_view text)
{
    std::vector<std::string> result;
    if (text.empty())
        return result;
    if (isASCII(text)) {
        // ASCII clusters are single bytes, except CR LF which is one character.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                result.emplace_back("\r\n");
                ++i;
            } else {
                result.emplace_back(1, text[i]);
            }
        }
        return result;
    }
    const icu::UnicodeString value = fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator each code point counts as a character, so "e" with U+0301 gives two
    // entries in place of one.
    if (U_FAILURE(status) || !breaks) {
        for (char32_t c : codePoints(text))
            result.push_back(utf8(c));
        return result;
    }
    breaks->setText(value);
    int32_t start = breaks->first();
    // Boundaries are offsets in UTF-16 units, so the pieces are cut from value and not from the
    // UTF-8 text. start must take the old end before end moves on.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        result.push_back(toUTF8(icu::UnicodeString(value, start, end - start)));
    return result;
}

std::size_t characterCount(std::string_view text) { return characters(text).size(); }

bool isLetter(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0; }

bool isMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

// Covers letter numbers and other numbers besides decimal digits: "²" passes here but not in
// isDecimalDigit.
bool isNumber(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

bool isDecimalDigit(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER; }

// Goes by numeric type and not by category, so the Han "五" passes, although isNumber refuses it as
// a letter.
bool hasNumericValue(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isHexDigit(char32_t c)
{
    // ICU's u_isxdigit also takes every decimal digit of other scripts; hex digits are Latin only.
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f') ||
           (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uFF21' && c <= U'\uFF26') ||
           (c >= U'\uFF41' && c <= U'\uFF46');
}

bool isWhitespace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool isLowercase(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE); }

// Takes spaces within a line, U+00A0 included, but no line breaks, which isWhitespace does take.
bool isBlank(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

std::string trimmed(std::string_view text) { return trimmed(text, isWhitespace); }

std::string trimmed(std::string_view text, bool (*isEdge)(char32_t))
{
    const std::u32string points = codePoints(text);
    std::size_t start = 0, end = points.size();
    while (start < end && isEdge(points[start]))
        ++start;
    while (end > start && isEdge(points[end - 1]))
        --end;
    // With nothing to trim, the bytes of valid text are returned directly; repaired still replaces
    // ill-formed sequences, as the path below does.
    if (start == 0 && end == points.size())
        return repaired(text);
    return utf8(std::u32string_view(points).substr(start, end - start));
}

// One forward pass stretches a span from the first code point that is no edge to the end of the
// last. For " ab " start stays at 1 while end moves to 2 and then 3. If all are edges, start stays
// at the size and end at 0, which gives an empty view. Ill-formed sequences count as content and
// are kept.
std::string_view trimmedPart(std::string_view text, bool (*isEdge)(char32_t))
{
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    std::size_t start = text.size(), end = 0;
    while (at < length) {
        const int32_t before = at;
        const UChar32 c = nextCodePoint(text, at);
        if (c < 0 || !isEdge(static_cast<char32_t>(c))) {
            start = std::min(start, static_cast<std::size_t>(before));
            end = static_cast<std::size_t>(at);
        }
    }
    return start < end ? text.substr(start, end - start) : std::string_view{};
}

std::vector<std::string_view> split(std::string_view text, bool (*isSeparator)(char32_t))
{
    std::vector<std::string_view> pieces;
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    std::size_t start = 0;
    while (at < length) {
        const int32_t before = at;
        const UChar32 c = nextCodePoint(text, at);
        // An ill-formed sequence does not separate; it stays inside its piece.
        if (c >= 0 && isSeparator(static_cast<char32_t>(c))) {
            // Separators side by side or at the start leave no empty piece: with a comma as
            // separator, ",a,,b" gives "a" and "b".
            if (static_cast<std::size_t>(before) > start)
                pieces.push_back(text.substr(start, static_cast<std::size_t>(before) - start));
            start = static_cast<std::size_t>(at);
        }
    }
    if (text.size() > start)
        pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace platform::unicode
