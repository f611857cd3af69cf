/*
 * Checks the form of bundle identifiers, strips leftover file names down to the identifier they
 * carry, and compares the two regardless of letter case. stem removes the suffix and, if asked, a
 * machine-made tail; nameMatches then folds both sides. foldsTo and extendsFolded serve callers
 * that hold one side already folded. Much of the work has a byte-wise path for ASCII text and a
 * slower one by characters, and the two must agree.
 */
#include "UninstallCore/identifiers/IDRules.h"

#include "platform/base/UUID.h"
#include "platform/text/Unicode.h"

#include <optional>

namespace uninstall::IDRules {

namespace unicode = platform::unicode;

namespace {

bool isASCIIWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A character counts by its first code point, so an accented letter written with a combining mark
// is a letter like its composed form.
bool isValidPiece(std::string_view piece)
{
    // An empty piece comes from a leading, trailing or doubled dot, or from an empty identifier.
    if (piece.empty())
        return false;
    if (unicode::isASCII(piece)) {
        for (char c : piece)
            if (!isASCIIWordByte(c))
                return false;
        return true;
    }
    for (const auto& character : unicode::characters(piece)) {
        // The whole character must be the sign: a dash carrying a combining mark falls through and
        // fails, as its first code point is no letter or number.
        if (character == "-" || character == "_")
            continue;
        const char32_t first = unicode::codePoints(character).front();
        if (!unicode::isLetter(first) && !unicode::isNumber(first))
            return false;
    }
    return true;
}

// Only the first argument is lowered, so the second must already be in lower case; a capital in it
// would never match.
bool equalsIgnoringASCIICase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

// The bytes that the suffix takes at the end of the name when the name ends with it in any letter
// case and has more characters than the suffix; nothing otherwise.
std::optional<std::size_t> suffixBytes(std::string_view name, std::string_view suffix, bool ascii)
{
    // The strict size test leaves a name that consists of the suffix alone untouched, so stem does
    // not empty it.
    if (name.size() > suffix.size() && equalsIgnoringASCIICase(name.substr(name.size() - suffix.size()), suffix))
        return suffix.size();
    if (ascii)
        return std::nullopt;
    // Letters outside ASCII can lower-case into the suffix (the Kelvin sign gives "k").
    const auto characters = unicode::characters(name);
    // The suffix's byte count is used as its character count, which holds as long as suffixes are
    // ASCII.
    if (characters.size() <= suffix.size())
        return std::nullopt;
    std::string tail;
    for (std::size_t i = characters.size() - suffix.size(); i < characters.size(); ++i)
        tail += characters[i];
    if (unicode::lowercased(tail) != suffix)
        return std::nullopt;
    // Measured in the name's own bytes, which can exceed the suffix's: ".kext" written with a
    // Kelvin sign has 5 characters but 7 bytes.
    return tail.size();
}

bool isTwelveHexDigits(std::string_view text)
{
    if (unicode::isASCII(text)) {
        if (text.size() != 12)
            return false;
        for (char c : text)
            if (!unicode::isHexDigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    }
    const auto characters = unicode::characters(text);
    if (characters.size() != 12)
        return false;
    for (const auto& character : characters) {
        const auto points = unicode::codePoints(character);
        // A digit carrying a combining mark is one character but two code points, and so no plain
        // digit.
        if (points.size() != 1 || !unicode::isHexDigit(points.front()))
            return false;
    }
    return true;
}

} // namespace

bool isValid(std::string_view identifier)
{
    int pieces = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = identifier.find('.', start);
        const auto piece =
            identifier.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!isValidPiece(piece))
            return false;
        ++pieces;
        // The last piece has been counted by now: "com.example.app" gives 3 and passes,
        // "com.example" gives 2 and fails.
        if (dot == std::string_view::npos)
            return pieces >= 3;
        start = dot + 1;
    }
}

std::string stem(std::string_view name, bool dropIdentifiers)
{
    std::string result(name);
    const bool ascii = unicode::isASCII(name);
    // At most one suffix comes off, the first in list order that fits. A suffix that ends in
    // another one must therefore stand before it in the list.
    for (const auto suffix : leftoverSuffixes) {
        if (const auto bytes = suffixBytes(result, suffix, ascii)) {
            result.resize(result.size() - *bytes);
            break;
        }
    }
    if (!dropIdentifiers)
        return result;
    const auto dot = result.rfind('.');
    if (dot == std::string::npos)
        return result;
    // Only the last piece is looked at: "com.example.app.0123456789ab" becomes "com.example.app",
    // while a tail of 11 digits stays. The view points into result, so result must not change
    // before the test.
    const std::string_view rest = std::string_view(result).substr(dot + 1);
    // A UUID parses only from its 36 ASCII characters.
    if (platform::UUID::parse(rest) || isTwelveHexDigits(rest))
        result.resize(dot);
    return result;
}

bool nameMatches(std::string_view name, std::string_view identifier, bool dropIdentifiers)
{
    return folded(stem(name, dropIdentifiers)) == folded(identifier);
}

bool foldsTo(std::string_view text, std::string_view lower)
{
    // For ASCII text folding amounts to lowering A to Z, so the comparison can skip building a
    // string.
    return unicode::isASCII(text) ? equalsIgnoringASCIICase(text, lower) : folded(text) == lower;
}

bool extendsFolded(std::string_view lower, std::string_view text)
{
    if (!unicode::isASCII(text)) {
        const std::string own = folded(text);
        return lower.size() > own.size() && lower[own.size()] == '.' && lower.starts_with(own);
    }
    // The size test keeps the index in range and also rules out equal texts: the longer one must
    // go on with a dot.
    return lower.size() > text.size() && lower[text.size()] == '.' &&
           equalsIgnoringASCIICase(text, lower.substr(0, text.size()));
}

std::string folded(std::string_view text)
{
    std::string lower = unicode::lowercased(text);
    // Composing makes an accented letter equal whether it was written as one code point or with a
    // combining mark. The test looks at the lowered text, since a Kelvin sign has become a plain
    // "k" there.
    return unicode::isASCII(lower) ? lower : unicode::composed(lower);
}

} // namespace uninstall::IDRules
