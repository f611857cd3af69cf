#pragma once

// What is to be blacked out of a paged document: rectangles on pages, and search terms that the text
// and the metadata are tested against. Terms are compared only in their folded form (without case,
// diacritics and width), so "Report", "REPORT" and "Réport" are one term.

#include "TessaryKit/geometry/Rect.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

struct RedactionPlan {
    struct Mark {
        /// As the caller numbers pages.
        std::int64_t page = 0;
        Rect box;
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    /// In the order they were added; each at least 1 by 1.
    std::vector<Mark> marks;
    /// As typed, trimmed, in the order they were added; no two alike once folded.
    std::vector<std::string> terms;

    bool isEmpty() const { return marks.empty() && terms.empty(); }

    /// Adds the rectangle unless it is null or less than 1 wide or high (its size taken without sign).
    void addMark(std::int64_t page, const Rect& box);
    /// Removes the mark at the position; a position outside the list changes nothing.
    void removeMark(std::int64_t index);
    void clear();
    /// Adds the text trimmed of white space and line breaks, unless that leaves nothing or a term with the
    /// same folded form is already there.
    void addTerm(std::string_view text);
    /// Removes every term written exactly so: no trimming, no folding.
    void removeTerm(std::string_view text);

    /// The text without regard to case, diacritics and width.
    static std::string fold(std::string_view text);

    /// The pages that carry marks, ascending, each once.
    std::vector<std::int64_t> pages() const;
    /// The rectangles on the page, in plan order.
    std::vector<Rect> rects(std::int64_t page) const;
    /// Whether some term occurs in the text, both folded. A plan without terms matches nothing.
    bool matches(std::string_view text) const;
    bool keeps(std::string_view text) const { return !matches(text); }
    /// The metadata less every entry whose value the plan matches; keys are not looked at.
    std::map<std::string, std::string> scrubbed(const std::map<std::string, std::string>& metadata) const;

    friend bool operator==(const RedactionPlan&, const RedactionPlan&) = default;
};

} // namespace tessary
