/*
 * Turns typed page ranges into pairs of page numbers and writes a pair back as text. parse works
 * on a copy with its dashes made hyphens, cuts it at commas and hands each trimmed, non-blank part
 * to range, which has page read and bounds-check each written end. An error from either goes up
 * unchanged and ends the parse, and the ranges read so far are dropped. Each range that parse
 * returns therefore satisfies 1 <= first <= last <= count.
 */
#include "TessaryKit/pages/PageRanges.h"

#include "platform/text/Decimal.h"
#include "platform/text/Unicode.h"

#include <optional>

namespace tessary {

namespace {

namespace unicode = platform::unicode;

// Readers type ranges with the dashes their keyboards make; a minus sign is not one of them.
std::string withHyphens(std::string_view text)
{
    static constexpr std::string_view enDash = "\u2013", emDash = "\u2014";
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view rest = text.substr(at);
        if (rest.starts_with(enDash) || rest.starts_with(emDash)) {
            result += '-';
            // Both dashes take three bytes in UTF-8, so the one size serves for either.
            at += enDash.size();
        } else {
            result += text[at++];
        }
    }
    return result;
}

std::string_view trimmed(std::string_view text) { return unicode::trimmedPart(text, unicode::isBlank); }

// A "+"-optional run of ASCII digits within the 64-bit range, blanks around it allowed.
std::optional<std::int64_t> number(std::string_view piece) { return platform::unsignedDecimal(trimmed(piece)); }

using Page = platform::Result<std::int64_t, PageRangeError>;

// Reads one end of a range. `piece` is the text to read and `part` the whole it was cut from, so
// that an error for "1-x" quotes "1-x" and not just "x".
Page page(std::string_view piece, std::string_view part, std::int64_t count)
{
    const auto value = number(piece);
    if (!value)
        return PageRangeError::unreadable(std::string(part));
    if (*value < 1 || *value > count)
        return PageRangeError::outOfRange(*value, count);
    return *value;
}

platform::Result<PageRange, PageRangeError> range(std::string_view part, std::int64_t count)
{
    const auto dash = part.find('-');
    if (dash == std::string_view::npos) {
        const Page only = page(part, part, count);
        if (!only)
            return only.error();
        return PageRange{only.value(), only.value()};
    }
    const std::string_view second = part.substr(dash + 1);
    // A second hyphen makes the part unreadable as a whole: "1-2-3" fails here before any number
    // is read.
    if (second.find('-') != std::string_view::npos)
        return PageRangeError::unreadable(std::string(part));
    // The first page is read and tested before the last: a start beyond the document is out of range
    // even when the range also runs backwards.
    const Page first = page(part.substr(0, dash), part, count);
    if (!first)
        return first.error();
    // An open end keeps this value: "8-" in a document of 10 pages gives 8 to 10. It cannot run
    // backwards, as the first page is already known to be at most `count`.
    std::int64_t last = count;
    if (!trimmed(second).empty()) {
        const Page end = page(second, part, count);
        if (!end)
            return end.error();
        last = end.value();
    }
    // "5-2" fails here, while "4-4" passes as a single page.
    if (last < first.value())
        return PageRangeError::backwards(first.value(), last);
    return PageRange{first.value(), last};
}

} // namespace

std::string PageRangeError::description() const
{
    // One overload per case of the variant; a new case without its own overload here does not
    // compile.
    struct Describe {
        std::string operator()(const Unreadable& e) const { return "unreadable(" + e.part + ")"; }
        std::string operator()(const OutOfRange& e) const
        {
            return "outOfRange(" + std::to_string(e.page) + ", " + std::to_string(e.count) + ")";
        }
        std::string operator()(const Backwards& e) const
        {
            return "backwards(" + std::to_string(e.first) + ", " + std::to_string(e.last) + ")";
        }
        std::string operator()(const Empty&) const { return "empty"; }
    };
    return std::visit(Describe{}, case_);
}

namespace PageRanges {

Parsed parse(std::string_view text, std::int64_t count)
{
    const std::string written = withHyphens(text);
    // The parts below are views into `written`, which must stay alive and unchanged until the loop
    // ends.
    const std::string_view all = written;
    std::vector<PageRange> ranges;
    bool anyPart = false;
    // `start` may equal the size, after a trailing comma or for empty text; the part is then empty
    // and the next step ends the loop. For "1," the starts are 0, 2 and 3.
    for (std::size_t start = 0; start <= all.size();) {
        const auto comma = all.find(',', start);
        const auto end = comma == std::string_view::npos ? all.size() : comma;
        const std::string_view part = trimmed(all.substr(start, end - start));
        // Blank parts are passed over, so "1,,3" reads like "1,3"; text with nothing but blanks
        // and commas ends as the empty error below.
        if (!part.empty()) {
            anyPart = true;
            auto read = range(part, count);
            if (!read)
                return read.error();
            ranges.push_back(read.value());
        }
        start = end + 1;
    }
    if (!anyPart)
        return PageRangeError::empty();
    return ranges;
}

std::vector<PageRange> everyPage(std::int64_t count)
{
    std::vector<PageRange> ranges;
    // Must come before the cast to an unsigned size, which would turn a negative count into a huge
    // reservation.
    if (count < 1)
        return ranges;
    ranges.reserve(static_cast<std::size_t>(count));
    for (std::int64_t page = 1; page <= count; ++page)
        ranges.push_back({page, page});
    return ranges;
}

std::string text(const PageRange& range)
{
    if (range.first == range.last)
        return std::to_string(range.first);
    return std::to_string(range.first) + "-" + std::to_string(range.last);
}

} // namespace PageRanges

} // namespace tessary
