#pragma once

// Pages as people choose them in a document tool: the text "1-3, 5, 8-" read into ranges of page
// numbers, with an error that says which part could not be taken. Page numbers here start at 1.

#include "platform/base/Error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tessary {

/// The pages first to last, both included; one page when they are equal.
struct PageRange {
    std::int64_t first = 1;
    std::int64_t last = 1;
    friend bool operator==(const PageRange&, const PageRange&) = default;
};

/// Why page-range text could not be read. The kit words none of these: each tool says them its own way.
class PageRangeError {
public:
    /// A part is neither a page number nor a range of two; carries the part as written.
    struct Unreadable {
        std::string part;
        friend bool operator==(const Unreadable&, const Unreadable&) = default;
    };
    /// A page number is below 1 or above the document's page count.
    struct OutOfRange {
        std::int64_t page = 0;
        std::int64_t count = 0;
        friend bool operator==(const OutOfRange&, const OutOfRange&) = default;
    };
    /// A range ends before it starts.
    struct Backwards {
        std::int64_t first = 0;
        std::int64_t last = 0;
        friend bool operator==(const Backwards&, const Backwards&) = default;
    };
    /// The text names no part at all.
    struct Empty {
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    using Case = std::variant<Unreadable, OutOfRange, Backwards, Empty>;

    PageRangeError(Case value) : case_(std::move(value)) {}
    static PageRangeError unreadable(std::string part) { return PageRangeError(Unreadable{std::move(part)}); }
    static PageRangeError outOfRange(std::int64_t page, std::int64_t count)
    {
        return PageRangeError(OutOfRange{page, count});
    }
    static PageRangeError backwards(std::int64_t first, std::int64_t last)
    {
        return PageRangeError(Backwards{first, last});
    }
    static PageRangeError empty() { return PageRangeError(Empty{}); }

    const Case& value() const { return case_; }
    /// "unreadable(x)", "outOfRange(9, 4)", "backwards(5, 2)", "empty": for logs and test output.
    std::string description() const;

    friend bool operator==(const PageRangeError&, const PageRangeError&) = default;

private:
    Case case_;
};

namespace PageRanges {

using Parsed = platform::Result<std::vector<PageRange>, PageRangeError>;

/// The ranges of text such as "1-3, 5, 8-" in the order written, for a document of `count` pages: parts
/// apart by ",", a part one page or two joined by "-" (an en or em dash counts as one), an open end
/// running to the last page. Nothing is sorted or merged. The first part that cannot be taken ends the
/// reading with its error.
Parsed parse(std::string_view text, std::int64_t count);

/// 1…1, 2…2 up to count…count; none for a count below 1.
std::vector<PageRange> everyPage(std::int64_t count);

/// "4" for one page, "2-9" for several.
std::string text(const PageRange& range);

} // namespace PageRanges

} // namespace tessary
