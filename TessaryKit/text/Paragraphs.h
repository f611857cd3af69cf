#pragma once

// Paragraphs from the lines of a laid-out page: lines join while their spacing, size and indentation
// say they belong together, a word split by a hyphen at a line's end is mended, and paragraphs set
// markedly larger than the body text are headings.

#include "platform/json/JSONFwd.h"

#include <string>
#include <vector>

namespace tessary {

struct ParagraphSettings {
    /// The largest line spacing, as a multiple of the line height, that still continues a paragraph.
    double gap = 1.45;
    /// Mend a word hyphenated at a line's end.
    bool joinHyphens = true;
    /// Every line a paragraph of its own.
    bool keepLines = false;
    friend bool operator==(const ParagraphSettings&, const ParagraphSettings&) = default;
};

/// {"gap", "joinHyphens", "keepLines"}, all three required.
void to_json(platform::JSON& json, const ParagraphSettings& settings);
void from_json(const platform::JSON& json, ParagraphSettings& settings);

/// One line as taken from a page. Positions grow upwards: `top` lies above `bottom`, and a following line
/// lies lower, at smaller values.
struct TextLine {
    std::string text;
    double top = 0;
    double bottom = 0;
    double left = 0;
    /// The font size.
    double size = 0;
    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct Paragraph {
    std::string text;
    /// The font size of its first line.
    double size = 0;
    /// Set at 1.3 times the body size or more.
    bool heading = false;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

namespace Paragraphs {

/// The paragraphs of the lines, in reading order; blank lines are dropped and only separate.
std::vector<Paragraph> join(const std::vector<TextLine>& lines, const ParagraphSettings& settings);

} // namespace Paragraphs

} // namespace tessary
