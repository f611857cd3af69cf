/*
 * Works out what is needed to print a mark: which pages carry it, its text with the placeholders
 * filled in, its Bates or line numbers, and where it sits on the page. The functions are
 * independent of each other and keep no state. Page indexes count from 0, while page-range text
 * and printed page numbers count from 1.
 */
#include "TessaryKit/pages/PageMarks.h"

#include "TessaryKit/pages/PageRanges.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace tessary::PageMarks {

namespace {

// Replaces from left to right in one pass; an inserted value is not searched again in that call.
// The placeholder must not be empty, or the search would not advance.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value)
{
    std::string result;
    std::size_t from = 0;
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
        result.append(text, from, at - from).append(value);
        from = at + placeholder.size();
    }
    // Still 0 only when nothing matched, as a match moves it past the placeholder; the text is
    // then left untouched.
    if (from == 0)
        return;
    result.append(text, from);
    text = std::move(result);
}

} // namespace

std::optional<std::vector<std::int64_t>> pageIndexes(const PageMark& mark, std::int64_t pageCount)
{
    namespace unicode = platform::unicode;
    std::vector<std::int64_t> indexes;
    if (unicode::trimmedPart(mark.pages, unicode::isBlank).empty()) {
        for (std::int64_t page = 0; page < pageCount; ++page)
            indexes.push_back(page);
        return indexes;
    }
    const auto ranges = PageRanges::parse(mark.pages, pageCount);
    if (!ranges)
        return std::nullopt;
    // The pages of overlapping ranges, merged first: many ranges over one long stretch cost no more than
    // the stretch itself.
    std::vector<PageRange> sorted = ranges.value();
    // With ranges ordered by first page, remembering the last page taken is enough to skip
    // repeats: 3-8, 1-4 and 2-3 become 1-4, then nothing for 2-3, then 5-8.
    std::sort(sorted.begin(), sorted.end(), [](const PageRange& a, const PageRange& b) { return a.first < b.first; });
    std::optional<std::int64_t> lastTaken;
    for (const auto& range : sorted) {
        if (lastTaken && range.last <= *lastTaken)
            continue;
        // Counted up to `last` without stepping past it: the last page may be the greatest number there is.
        for (std::int64_t page = lastTaken ? std::max(range.first, *lastTaken + 1) : range.first;; ++page) {
            // Range pages count from 1, indexes from 0.
            indexes.push_back(page - 1);
            if (page == range.last)
                break;
        }
        lastTaken = range.last;
    }
    return indexes;
}

std::string fillIn(std::string_view text, std::int64_t page, std::int64_t pageCount, std::string_view date,
                   std::string_view file, const std::optional<std::string>& label)
{
    std::string result(text);
    // The closing brace is part of the placeholder, so "{pages}" is not touched here. Without a
    // label, the index is widened before 1 is added, so the greatest index doesn't overflow.
    replaceAll(result, "{page}", label ? *label : decimal(WideNumber(page) + 1));
    replaceAll(result, "{pages}", std::to_string(pageCount));
    replaceAll(result, "{date}", date);
    replaceAll(result, "{file}", file);
    return result;
}

std::string batesNumber(std::string_view prefix, std::int64_t digits, std::int64_t start, std::string_view suffix,
                        std::int64_t index)
{
    const std::string number = decimal(WideNumber(start) + index);
    // Clamped before the cast, since a negative count would turn into a huge width. With 6 digits,
    // start 1 and index 41 the number 42 becomes "000042"; a number longer than the width is kept
    // whole.
    const auto width = static_cast<std::size_t>(std::clamp<std::int64_t>(digits, 0, 12));
    std::string result(prefix);
    if (width > number.size())
        result.append(width - number.size(), '0');
    return result.append(number).append(suffix);
}

std::vector<NumberedLine> lineNumbers(std::int64_t lines, std::int64_t every, bool restartEachPage, std::int64_t before)
{
    // A step of 0 or less counts as 1, which also keeps the remainder below from dividing by zero.
    const std::int64_t step = every > 1 ? every : 1;
    const WideNumber base = restartEachPage ? 0 : before;
    std::vector<NumberedLine> numbered;
    for (std::int64_t line = 0; line < lines; ++line) {
        // `before` shifts the number but not the line index: after 12 earlier lines with a step of
        // 5, line index 2 gets number 15.
        const WideNumber number = base + line + 1;
        if (number % step == 0)
            numbered.push_back({line, number});
    }
    return numbered;
}

Point origin(PageMark::Slot slot, Size size, Size page, double margin)
{
    // Gives the mark's lower left corner, with y growing upwards. A 100 by 20 mark on a 600 by 800
    // page with margin 36 lands at (464, 744) for the top right and, ignoring the margin, at (250,
    // 390) for the middle.
    const double left = margin, centre = (page.width - size.width) / 2, right = page.width - margin - size.width;
    const double top = page.height - margin - size.height, middle = (page.height - size.height) / 2, bottom = margin;
    using Slot = PageMark::Slot;
    switch (slot) {
    case Slot::topLeft:
        return {left, top};
    case Slot::topCenter:
        return {centre, top};
    case Slot::topRight:
        return {right, top};
    case Slot::middle:
        return {centre, middle};
    case Slot::bottomLeft:
        return {left, bottom};
    case Slot::bottomCenter:
        return {centre, bottom};
    case Slot::bottomRight:
        return {right, bottom};
    }
    return {left, bottom};
}

} // namespace tessary::PageMarks
