/*
 * Turns page-label ranges and their styles into JSON and back, gives a style its PDF name, and
 * hashes a range. Both name tables are expanded from the list that also declares the enum, so a
 * style's numeric value is its position in each. The range conversions go through the style's
 * stored name, not its PDF name.
 */
#include "TessaryKit/pages/PageLabelRange.h"

#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace tessary {

using Style = PageLabelRange::Style;

// clang-format off
static constexpr auto pageLabelStyleNames = platform::caseNames<Style>("Style", {
#define PAGE_LABEL_STYLE(name, text, pdf) text,
#include "TessaryKit/pages/PageLabelStyle.def"
#undef PAGE_LABEL_STYLE
});
// clang-format on

static constexpr const char* pdfNames[] = {
#define PAGE_LABEL_STYLE(name, text, pdf) pdf,
#include "TessaryKit/pages/PageLabelStyle.def"
#undef PAGE_LABEL_STYLE
};

PageLabelRange::PageLabelRange(std::int64_t start, Style numbering, std::string text, std::int64_t first)
    : startPage(start), style(numbering), prefix(std::move(text)), firstNumber(std::max<std::int64_t>(first, 1))
{
}

const std::array<Style, 6>& allPageLabelStyles()
{
    // Static because the function returns a reference, which must outlive the call.
    static constexpr auto all = pageLabelStyleNames.all();
    return all;
}

std::optional<std::string_view> pdfName(Style style)
{
    // A null entry marks a style that has no PDF name; it has to be caught before the conversion
    // to a string view, which can't be made from null.
    const char* name = pdfNames[static_cast<std::size_t>(style)];
    if (!name)
        return std::nullopt;
    return name;
}

PLATFORM_CASE_CODEC(Style, pageLabelStyleNames, pageLabelStyleNamed)

void to_json(platform::JSON& json, const PageLabelRange& range)
{
    json = platform::JSON::object();
    platform::json::put(json, "startPage", range.startPage);
    json["style"] = pageLabelStyleNames.encode(range.style);
    platform::json::put(json, "prefix", range.prefix);
    platform::json::put(json, "firstNumber", range.firstNumber);
}

void from_json(const platform::JSON& json, PageLabelRange& range)
{
    // The fields are set directly, past the constructor that raises a first number below 1, so a
    // stored 0 is still 0 after a round trip.
    range.startPage = platform::json::field<std::int64_t>(json, "startPage");
    range.style = platform::json::field<Style>(json, "style");
    range.prefix = platform::json::field<std::string>(json, "prefix");
    range.firstNumber = platform::json::field<std::int64_t>(json, "firstNumber");
}

} // namespace tessary

std::size_t std::hash<tessary::PageLabelRange>::operator()(const tessary::PageLabelRange& range) const noexcept
{
    // Covers the same four fields as the defaulted equality, so equal ranges hash alike.
    std::size_t seed = 0;
    platform::hashCombine(seed, range.startPage);
    platform::hashCombine(seed, static_cast<int>(range.style));
    platform::hashCombine(seed, range.prefix);
    platform::hashCombine(seed, range.firstNumber);
    return seed;
}
