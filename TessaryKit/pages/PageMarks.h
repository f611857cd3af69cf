#pragma once

// What a page mark prints on one page and where: the pages that carry it, its text with the
// placeholders filled in, the Bates number and line numbers of a page, and its corner for its slot.
// Page indices count from 0; lengths are points in PDF page space, origin at the lower left, y upwards.

#include "TessaryKit/geometry/Point.h"
#include "TessaryKit/geometry/Size.h"
#include "TessaryKit/pages/PageMark.h"
#include "TessaryKit/pages/WideNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::PageMarks {

/// The indices of the pages that carry the mark, ascending and without repeats: every page when its
/// `pages` text is blank; nothing when that text cannot be read for a document of `pageCount` pages.
std::optional<std::vector<std::int64_t>> pageIndexes(const PageMark& mark, std::int64_t pageCount);

/// The template with "{page}" (the label when one is given, else the page's number from 1), then
/// "{pages}", "{date}" and "{file}" replaced in that order, each step working on the one before's result.
std::string fillIn(std::string_view text, std::int64_t page, std::int64_t pageCount, std::string_view date,
                   std::string_view file, const std::optional<std::string>& label);

/// The prefix, start + index zero-padded to `digits` places (at most 12; the minus sign counts), the suffix.
std::string batesNumber(std::string_view prefix, std::int64_t digits, std::int64_t start, std::string_view suffix,
                        std::int64_t index);

/// A line of a page that gets a printed number: its index on the page from 0, and the number.
struct NumberedLine {
    std::int64_t line = 0;
    WideNumber number = 0;
    friend bool operator==(const NumberedLine&, const NumberedLine&) = default;
};

/// The lines among `lines` whose number (from 1 on each page when restarting, else after `before`) is a
/// multiple of `every` (every line for 1 or less), in line order.
std::vector<NumberedLine> lineNumbers(std::int64_t lines, std::int64_t every, bool restartEachPage,
                                      std::int64_t before);

/// The lower-left corner of a mark of `size` in its slot on a page of `page` size, kept `margin` from the
/// edges it sits against; centred slots ignore the margin along the centred axis. Nothing is clamped.
Point origin(PageMark::Slot slot, Size size, Size page, double margin);

} // namespace tessary::PageMarks
