/*
 * Works out the label of a page from a list of label ranges. The label function picks the range
 * that governs the page, computes the page's number within it and passes that to the style
 * formatter, which the public number functions share. Numbers travel as WideNumber, so extreme
 * first numbers don't overflow on the way. Normalising is a separate step that labelling doesn't
 * depend on.
 */
#include "TessaryKit/pages/PageLabels.h"

#include "TessaryKit/pages/WideNumber.h"
#include "platform/text/Unicode.h"

#include <map>
#include <utility>

namespace tessary::PageLabels {

namespace {

using Style = PageLabelRange::Style;

constexpr WideNumber lettersLimit = 26'000;

std::string romanOf(WideNumber number)
{
    // Largest first, with the subtractive pairs as entries of their own, so greedy subtraction
    // gives the right form: 1994 takes M, CM, XC and IV.
    static constexpr std::pair<int, const char*> numerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    // Checked before the narrowing to int below, which would otherwise lose high bits.
    if (number < 1 || number > 3999)
        return decimal(number);
    std::string text;
    auto rest = static_cast<int>(number);
    for (const auto& [value, letters] : numerals) {
        while (rest >= value) {
            text += letters;
            rest -= value;
        }
    }
    return text;
}

std::string lettersOf(WideNumber number)
{
    if (number < 1)
        return {};
    // Also bounds the length of the string built below, which grows with the number.
    if (number > lettersLimit)
        return decimal(number);
    const auto n = static_cast<std::size_t>(number);
    // The shift by one makes 26 end a round instead of starting the next: 28 gives 27 / 26 + 1 = 2
    // letters at offset 27 % 26 = 1, so "BB".
    return std::string((n - 1) / 26 + 1, static_cast<char>('A' + (n - 1) % 26));
}

std::string formatted(WideNumber number, Style style)
{
    switch (style) {
    case Style::numbers:
        return decimal(number);
    case Style::romanUpper:
        return romanOf(number);
    case Style::romanLower:
        // Digits from the decimal fallback pass through lowercasing unchanged.
        return platform::unicode::lowercased(romanOf(number));
    case Style::lettersUpper:
        return lettersOf(number);
    case Style::lettersLower:
        return platform::unicode::lowercased(lettersOf(number));
    case Style::none:
        return {};
    }
    return {};
}

} // namespace

std::vector<PageLabelRange> normalized(const std::vector<PageLabelRange>& ranges, std::int64_t pageCount)
{
    // Keyed by start page, so the map does both the sorting and the replacing of duplicates.
    std::map<std::int64_t, PageLabelRange> byStart;
    for (const auto& range : ranges) {
        const bool kept = pageCount >= 1 ? range.startPage >= 0 && range.startPage < pageCount : range.startPage == 0;
        if (kept)
            byStart.insert_or_assign(range.startPage, range);
    }
    if (!byStart.contains(0))
        byStart.emplace(0, PageLabelRange(0, Style::numbers, "", 1));
    std::vector<PageLabelRange> result;
    result.reserve(byStart.size());
    for (auto& [start, range] : byStart)
        result.push_back(std::move(range));
    return result;
}

std::optional<std::string> label(std::int64_t page, const std::vector<PageLabelRange>& ranges)
{
    const PageLabelRange* chosen = nullptr;
    // The strict comparison keeps the earlier of two ranges with one start, whereas normalized
    // keeps the later.
    for (const auto& range : ranges)
        if (range.startPage <= page && (!chosen || range.startPage > chosen->startPage))
            chosen = &range;
    if (!chosen)
        return std::nullopt;
    // Decoded ranges may carry any first number; the sum is exact in 128 bits.
    const WideNumber number = WideNumber(chosen->firstNumber) + (WideNumber(page) - chosen->startPage);
    // For the style `none` the number is empty and the prefix alone is the label.
    return chosen->prefix + formatted(number, chosen->style);
}

std::string format(std::int64_t number, Style style) { return formatted(number, style); }

std::string roman(std::int64_t number) { return romanOf(number); }

std::string letters(std::int64_t number) { return lettersOf(number); }

} // namespace tessary::PageLabels
