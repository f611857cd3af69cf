#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <string>
#include <string_view>

namespace tessary::ui {

/// The caption above a group of rows: small, upper-cased, letter-spaced text in the tertiary ink, read
/// by screen readers as a heading.
struct SectionLabelSpec {
    FontToken font = Font::labelSmall;
    /// Letter spacing, in points.
    double tracking = 0.6;
    Color color;
    bool isHeading = true;

    /// `text` upper-cased by the default Unicode mapping, the same under every locale: "istanbul" reads
    /// "ISTANBUL" under a Turkish one too. Bytes that are not UTF-8 read as U+FFFD.
    static std::string caption(std::string_view text);

    friend bool operator==(const SectionLabelSpec&, const SectionLabelSpec&) = default;
};

SectionLabelSpec sectionLabelSpec();

} // namespace tessary::ui
