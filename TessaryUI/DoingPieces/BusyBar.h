#pragma once

#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// How a busy bar is laid out and coloured: a row of the sentence over a thin bar, and the Stop button
/// at its trailing end.
struct BusyBarSpec {
    double spacing = 12;
    double minHeight = 36;
    /// Between the sentence and the bar.
    double lineSpacing = 4;
    /// One line, cut short at the end.
    FontToken sentenceFont = Font::bodyText;
    Color sentenceColor;
    double barHeight = 6;
    /// The capsule under the moving dashes.
    Color track;
    Color dashColor;
    double dashCyclesPerSecond = 0.8;
    double dashLineWidth = 3;
};

/// A one-line status of work in progress: what is being done, how far it got (or moving dashes while
/// nobody knows), and Stop where the work can be stopped. It keeps no state of its own.
struct BusyBar {
    std::string sentence;
    /// The fraction done; none for work of unforeseeable length.
    std::optional<double> value;
    std::function<void()> stop;

    /// A fraction that is not a number says no more than none: the bar shows dashes for it.
    bool showsProgress() const;
    /// The dashes are decoration: screen readers read the sentence alone.
    bool dashesAccessible() const { return false; }
    bool hasStop() const { return static_cast<bool>(stop); }
    /// "Stop".
    static std::string stopTitle();
    void pressStop() const;

    static BusyBarSpec spec(const Accent& accent);
};

} // namespace tessary::ui
