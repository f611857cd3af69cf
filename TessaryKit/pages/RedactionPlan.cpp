/*
 * Holds the marks and search terms of a redaction and answers which pages, rectangles and texts
 * they cover. The add methods filter what enters the lists, and the queries rely on that without
 * testing again. Terms are stored as typed and folded anew at each comparison, so matches folds
 * the text once and then every term it tries; keeps and scrubbed both rest on it.
 */
#include "TessaryKit/pages/RedactionPlan.h"

#include "platform/text/Unicode.h"

#include <algorithm>

namespace tessary {

namespace unicode = platform::unicode;

void RedactionPlan::addMark(std::int64_t page, const Rect& box)
{
    // Written so that a NaN size fails too.
    if (box.isNull() || !(box.width() >= 1) || !(box.height() >= 1))
        return;
    marks.push_back({page, box});
}

void RedactionPlan::removeMark(std::int64_t index)
{
    if (index < 0 || index >= static_cast<std::int64_t>(marks.size()))
        return;
    // Later marks move down by one, so positions a caller noted before this call no longer fit
    // them.
    marks.erase(marks.begin() + index);
}

void RedactionPlan::clear()
{
    marks.clear();
    terms.clear();
}

void RedactionPlan::addTerm(std::string_view text)
{
    const std::string_view term = unicode::trimmedPart(text, unicode::isWhitespace);
    if (term.empty())
        return;
    // The spelling that came first stays: with "Report" stored, adding "REPORT" changes nothing.
    const std::string folded = fold(term);
    for (const auto& stored : terms)
        if (fold(stored) == folded)
            return;
    terms.emplace_back(term);
}

// Takes the stored spelling: "report" leaves a stored "Report" in place.
void RedactionPlan::removeTerm(std::string_view text) { std::erase(terms, text); }

std::string RedactionPlan::fold(std::string_view text) { return unicode::folded(text); }

std::vector<std::int64_t> RedactionPlan::pages() const
{
    std::vector<std::int64_t> result;
    result.reserve(marks.size());
    for (const auto& mark : marks)
        result.push_back(mark.page);
    // unique drops only neighbouring repeats, so the sort has to come first: 3, 1, 3 becomes 1, 3,
    // 3 and then 1, 3.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

std::vector<Rect> RedactionPlan::rects(std::int64_t page) const
{
    std::vector<Rect> result;
    for (const auto& mark : marks)
        if (mark.page == page)
            result.push_back(mark.box);
    return result;
}

bool RedactionPlan::matches(std::string_view text) const
{
    if (terms.empty())
        return false;
    const std::string folded = fold(text);
    // A term that folds to nothing (a lone accent) finds nothing, as an empty search does, rather than
    // blacking out every text.
    return std::any_of(terms.begin(), terms.end(), [&](const std::string& term) {
        // Found anywhere in the text, also inside a longer word: "art" matches "party".
        const std::string needle = fold(term);
        return !needle.empty() && folded.find(needle) != std::string::npos;
    });
}

std::map<std::string, std::string> RedactionPlan::scrubbed(const std::map<std::string, std::string>& metadata) const
{
    std::map<std::string, std::string> kept;
    for (const auto& [key, value] : metadata)
        if (keeps(value))
            kept.emplace(key, value);
    return kept;
}

} // namespace tessary
