// Version texts and decimal numbers from outside (feeds, the App Store, Info.plist files): decimals
// read exactly the texts of one optional sign and ASCII digits within 64 bits, to their value; version
// parts are never negative; comparing versions is an order: equal to itself, the reverse of the
// reverse comparison, and transitive; a cleaned version is trimmed.
//
// The input is split into up to three texts at the separator.

#include "UninstallCore/updates/Versions.h"
#include "fuzz/FuzzInput.h"
#include "platform/text/Decimal.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

/// The value of a text of one optional sign and ASCII digits, read digit by digit; nothing for any
/// other text or one beyond 64 bits.
std::optional<std::int64_t> plainDecimal(std::string_view text, bool minusAllowed)
{
    bool minus = false;
    if (!text.empty() && (text[0] == '+' || (minusAllowed && text[0] == '-'))) {
        minus = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    __int128 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > static_cast<__int128>(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::nullopt;
    }
    if (minus)
        value = -value;
    if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace uninstall;
    const auto parts = fuzz::parts(data, size);
    for (const std::string_view text : parts) {
        fuzz::check(platform::decimalInteger(text) == plainDecimal(text, true),
                    "a decimal is one optional sign, then digits, within 64 bits");
        fuzz::check(platform::unsignedDecimal(text) == plainDecimal(text, false),
                    "an unsigned decimal is one optional plus, then digits, within 64 bits");
        const auto numbers = Updates::numericParts(text);
        fuzz::check(std::all_of(numbers.begin(), numbers.end(), [](std::int64_t n) { return n >= 0; }),
                    "no part of a version is negative");
        fuzz::check(Updates::compareVersions(text, text) == 0, "a version equals itself");
        if (const auto cleaned = Updates::cleanVersion(std::string(text))) {
            fuzz::check(!cleaned->empty(), "a cleaned version is not empty");
            constexpr std::string_view blanks = " \t";
            fuzz::check(blanks.find(cleaned->front()) == std::string_view::npos &&
                            blanks.find(cleaned->back()) == std::string_view::npos,
                        "a cleaned version is trimmed");
        }
    }
    const std::string_view a = parts[0];
    const std::string_view b = parts.size() > 1 ? parts[1] : std::string_view("1.0");
    const std::string_view c = parts.size() > 2 ? parts[2] : std::string_view("2.0b3");
    const int ab = Updates::compareVersions(a, b);
    const int bc = Updates::compareVersions(b, c);
    const int ac = Updates::compareVersions(a, c);
    fuzz::check(ab >= -1 && ab <= 1, "a comparison is -1, 0 or 1");
    fuzz::check(ab == -Updates::compareVersions(b, a), "comparing the other way gives the reverse");
    if (ab == bc)
        fuzz::check(ac == ab, "the comparison is transitive");
    if (ab == 0)
        fuzz::check(ac == bc, "equal versions compare alike with a third");

    AppcastItem item{.version = std::string(a), .shortVersion = std::string(b)};
    (void)Updates::compare(item, std::string(c), std::nullopt);
    (void)Updates::compare(item, std::string(c), std::string(b));
    (void)Updates::versionTexts(std::string(c), std::string(a), item);
    (void)Updates::versionTexts(std::nullopt, std::nullopt, item);
    return 0;
}
