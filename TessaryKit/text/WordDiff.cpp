#include "TessaryKit/text/WordDiff.h"

#include "platform/json/CaseNames.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace tessary::WordDiff {

namespace {

// clang-format off
constexpr auto kindNames = platform::caseNames<Change::Kind>("Kind", {
#define WORD_DIFF_KIND(name, text) text,
#include "TessaryKit/text/WordDiffKind.def"
#undef WORD_DIFF_KIND
});
// clang-format on

constexpr std::size_t tableLimit = 4'000'000;

// Words become small numbers once, so the table compares numbers instead of texts.
void number(const std::vector<std::string>& oldWords, const std::vector<std::string>& newWords,
            std::vector<std::uint32_t>& oldIDs, std::vector<std::uint32_t>& newIDs)
{
    std::unordered_map<std::string_view, std::uint32_t> ids;
    ids.reserve(oldWords.size() + newWords.size());
    auto idOf = [&](const std::string& word) {
        return ids.try_emplace(word, static_cast<std::uint32_t>(ids.size())).first->second;
    };
    oldIDs.reserve(oldWords.size());
    for (const auto& word : oldWords)
        oldIDs.push_back(idOf(word));
    newIDs.reserve(newWords.size());
    for (const auto& word : newWords)
        newIDs.push_back(idOf(word));
}

} // namespace

std::string_view rawValue(Change::Kind kind) { return kindNames.name(kind); }

std::optional<Change::Kind> kindNamed(std::string_view raw) { return kindNames.named(raw); }

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> result;
    for (const auto piece : platform::unicode::split(text, platform::unicode::isWhitespace))
        result.emplace_back(piece);
    return result;
}

std::vector<Change> changes(const std::vector<std::string>& oldWords, const std::vector<std::string>& newWords)
{
    const std::size_t n = oldWords.size(), m = newWords.size();
    // n × m > limit, asked without forming the product, which could overflow.
    if (n != 0 && m > tableLimit / n) {
        if (oldWords == newWords)
            return {};
        return {Change{{0, static_cast<std::int64_t>(n)}, {0, static_cast<std::int64_t>(m)}, Change::Kind::changed}};
    }

    // L[i][j], the length of a longest common subsequence of old from i and new from j, row-major with
    // m + 1 columns. The table exists only when both lists have words: otherwise the walk never reads it.
    std::vector<std::uint32_t> oldIDs, newIDs, table;
    const std::size_t columns = m + 1;
    if (n != 0 && m != 0) {
        number(oldWords, newWords, oldIDs, newIDs);
        table.assign((n + 1) * columns, 0);
        for (std::size_t i = n; i-- > 0;) {
            std::uint32_t* row = table.data() + i * columns;
            const std::uint32_t* below = row + columns;
            const std::uint32_t word = oldIDs[i];
            for (std::size_t j = m; j-- > 0;)
                row[j] = word == newIDs[j] ? below[j + 1] + 1 : std::max(below[j], row[j + 1]);
        }
    }
    auto at = [&](std::size_t i, std::size_t j) { return table[i * columns + j]; };

    std::vector<Change> result;
    std::size_t i = 0, j = 0, startI = 0, startJ = 0;
    auto close = [&] {
        if (startI == i && startJ == j)
            return;
        const auto kind = startI == i   ? Change::Kind::added
                          : startJ == j ? Change::Kind::removed
                                        : Change::Kind::changed;
        result.push_back({{static_cast<std::int64_t>(startI), static_cast<std::int64_t>(i)},
                          {static_cast<std::int64_t>(startJ), static_cast<std::int64_t>(j)},
                          kind});
    };
    for (;;) {
        if (i < n && j < m && oldIDs[i] == newIDs[j]) {
            close();
            startI = ++i;
            startJ = ++j;
        } else if (i == n && j == m) {
            close();
            return result;
        } else if (j == m) {
            ++i;
        } else if (i == n) {
            ++j;
        } else if (at(i, j + 1) < at(i + 1, j)) {
            // On a tie the new word joins the run first.
            ++i;
        } else {
            ++j;
        }
    }
}

} // namespace tessary::WordDiff
