#pragma once

// Unicode services the core needs of the platform's string layer: canonical composition for path
// equality and order, the locale-independent lower-case mapping for identifiers, user-perceived
// characters, and the letter and digit classes. Composition, comparison and case mapping keep the
// bytes of invalid UTF-8 as they are and work on the valid text around them, so that texts of
// different bytes never come out alike; the other services read each bad sequence as U+FFFD.
// Nothing here throws.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::unicode {

/// True when every byte is below 0x80.
bool isASCII(std::string_view text);

/// True when the text is well-formed UTF-8.
bool isValidUTF8(std::string_view text);

/// True when the text is valid UTF-8 already in canonical composition (NFC).
bool isComposed(std::string_view text);

/// The canonical composition (NFC) of the text.
std::string composed(std::string_view text);

/// Texts equal after canonical composition, the way the Mac compares strings.
bool canonicallyEqual(std::string_view a, std::string_view b);

/// Negative, zero or positive as `a` sorts before, with or after `b`: code points of the composed forms.
int canonicalCompare(std::string_view a, std::string_view b);

/// A hash that canonically equal texts share.
std::size_t canonicalHash(std::string_view text);

/// The canonical decomposition (NFD) of the text.
std::string decomposed(std::string_view text);

/// The text with invalid UTF-8 sequences replaced by U+FFFD; valid text comes back unchanged.
std::string repaired(std::string_view text);

/// The Unicode full lower-case mapping, the same in every locale ("İ" gives "i̇").
std::string lowercased(std::string_view text);

/// The Unicode full upper-case mapping, the same in every locale.
std::string uppercased(std::string_view text);

/// The code points of the text.
std::u32string codePoints(std::string_view text);
std::string utf8(std::u32string_view codePoints);
std::string utf8(char32_t codePoint);

/// The text folded for comparison without regard to case, diacritics and width, as the Mac folds
/// strings with those three options and no locale: half- and full-width forms (U+FF00 to U+FFEF) become
/// their ordinary forms, default case folding applies, and the canonical decomposition loses its
/// nonspacing marks. Nothing is transliterated ("ü" folds to "u", never to "ue").
std::string folded(std::string_view text);

/// User-perceived characters (extended grapheme clusters), in order.
std::vector<std::string> characters(std::string_view text);
std::size_t characterCount(std::string_view text);

/// General categories: letters (L*), marks (M*), numbers (N*), decimal digits (Nd), white space.
bool isLetter(char32_t codePoint);
bool isMark(char32_t codePoint);
bool isNumber(char32_t codePoint);
bool isDecimalDigit(char32_t codePoint);
/// Any numeric type: digits, and characters such as "⅚", "Ⅻ" or "万" that stand for a number.
bool hasNumericValue(char32_t codePoint);
bool isWhitespace(char32_t codePoint);
/// The Unicode Lowercase property.
bool isLowercase(char32_t codePoint);
/// Space separators (Zs) and the tab: the white space within one line.
bool isBlank(char32_t codePoint);
/// 0-9, a-f and A-F, and their full-width forms.
bool isHexDigit(char32_t codePoint);

/// The text with white space and line ends trimmed from both ends.
std::string trimmed(std::string_view text);
/// The text without the code points that pass the test at either end.
std::string trimmed(std::string_view text, bool (*isEdge)(char32_t));
/// The same, as a part of the given bytes: invalid UTF-8 stays as it stands and is never an edge.
std::string_view trimmedPart(std::string_view text, bool (*isEdge)(char32_t));
/// The runs of the text between code points that pass the test, empty runs dropped, as parts of the
/// given bytes: invalid UTF-8 stays as it stands and never separates.
std::vector<std::string_view> split(std::string_view text, bool (*isSeparator)(char32_t));

} // namespace platform::unicode
