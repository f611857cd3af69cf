#pragma once

// One range of a document's page labels, in the form of a PDF page-label dictionary: from a page on,
// the pages are numbered in a style, after a prefix, counting up from a first number. Pages here count
// from 0, as in a PDF's page-label number tree.

#include "platform/json/JSONFwd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessary {

struct PageLabelRange {
    enum class Style : std::uint8_t {
#define PAGE_LABEL_STYLE(name, text, pdf) name,
#include "TessaryKit/pages/PageLabelStyle.def"
#undef PAGE_LABEL_STYLE
    };

    /// The first page this range labels; it runs up to the page before the next range's start.
    std::int64_t startPage = 0;
    Style style = Style::numbers;
    /// Put before every number of the range; may be empty.
    std::string prefix;
    /// The number of the range's first page.
    std::int64_t firstNumber = 1;

    PageLabelRange() = default;
    /// A first number below 1 is taken as 1. Only here: a number assigned or decoded later stays as given.
    PageLabelRange(std::int64_t startPage, Style style, std::string prefix, std::int64_t firstNumber);

    friend bool operator==(const PageLabelRange&, const PageLabelRange&) = default;
};

/// Every style, in declaration order.
const std::array<PageLabelRange::Style, 6>& allPageLabelStyles();
std::string_view rawValue(PageLabelRange::Style style);
/// The style with exactly this name; nothing for any other text.
std::optional<PageLabelRange::Style> pageLabelStyleNamed(std::string_view raw);
/// The PDF's name of the style ("D", "R", "r", "A", "a"); nothing for `none`, which a PDF writes by
/// leaving the style out.
std::optional<std::string_view> pdfName(PageLabelRange::Style style);

void to_json(platform::JSON& json, PageLabelRange::Style style);
void from_json(const platform::JSON& json, PageLabelRange::Style& style);
/// {"startPage", "style", "prefix", "firstNumber"}, every key required; decoded values stay as stored.
void to_json(platform::JSON& json, const PageLabelRange& range);
void from_json(const platform::JSON& json, PageLabelRange& range);

} // namespace tessary

template <>
struct std::hash<tessary::PageLabelRange> {
    std::size_t operator()(const tessary::PageLabelRange& range) const noexcept;
};
