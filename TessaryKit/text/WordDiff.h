#pragma once

// Two texts compared word by word: the runs of words added, removed or replaced, found from a longest
// common subsequence of the two word lists. Lists too large for the table compare as wholes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::WordDiff {

/// Positions lower to upper, the upper one not included.
struct Range {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    bool isEmpty() const { return lower == upper; }
    friend bool operator==(const Range&, const Range&) = default;
};

struct Change {
    enum class Kind : std::uint8_t {
#define WORD_DIFF_KIND(name, text) name,
#include "TessaryKit/text/WordDiffKind.def"
#undef WORD_DIFF_KIND
    };

    /// The run's positions in the old list; empty for an addition.
    Range oldRange;
    /// The run's positions in the new list; empty for a removal.
    Range newRange;
    Kind kind = Kind::changed;
    friend bool operator==(const Change&, const Change&) = default;
};

std::string_view rawValue(Change::Kind kind);
/// The kind with exactly this raw value; nothing for any other text.
std::optional<Change::Kind> kindNamed(std::string_view raw);

/// The words of the text: the runs between white space of any kind, line breaks included.
std::vector<std::string> words(std::string_view text);

/// The changes that turn the old words into the new ones, by position; consecutive changes are apart by
/// at least one common word. When the table would pass 4,000,000 cells, unequal lists give one change
/// over both.
std::vector<Change> changes(const std::vector<std::string>& oldWords, const std::vector<std::string>& newWords);

} // namespace tessary::WordDiff
