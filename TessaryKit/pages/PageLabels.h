#pragma once

// The label a PDF shows for a page ("iv", "A-3") from its list of label ranges, and the numbers written
// in the five styles of PDF page labels.

#include "TessaryKit/pages/PageLabelRange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessary::PageLabels {

/// The ranges that label a document of `pageCount` pages, sorted by start: ranges starting before page
/// 0 or at the page count or beyond are dropped (for a count below 1 only those at 0 stay), of ranges
/// with one start the last given wins, and a range at 0 in decimal from 1 is added when none starts there.
std::vector<PageLabelRange> normalized(const std::vector<PageLabelRange>& ranges, std::int64_t pageCount);

/// The label of a page (from 0) by the range with the greatest start at or before it (the first such one
/// in the list); nothing when no range starts at or before the page. The list need not be normalised, and
/// the document's length plays no part: a page past the end still has a label.
std::optional<std::string> label(std::int64_t page, const std::vector<PageLabelRange>& ranges);

/// The number in the style: decimal, roman numerals or letters in either case, or nothing for `none`.
std::string format(std::int64_t number, PageLabelRange::Style style);

/// Upper-case roman numerals for 1 to 3999; other numbers in decimal.
std::string roman(std::int64_t number);

/// A letter written (n - 1) / 26 + 1 times: 1 "A", 26 "Z", 27 "AA", 53 "AAA"; empty below 1. Beyond
/// 26,000 (a label of a thousand letters) the number is written in decimal, as roman numerals are
/// beyond their range.
std::string letters(std::int64_t number);

} // namespace tessary::PageLabels
