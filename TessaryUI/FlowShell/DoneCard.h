#pragma once

#include "TessaryUI/FlowShell/Pasteboard.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui {

/// The small "Changed your mind? Put Back" line of a done card. Without a way back it still takes its
/// place, invisible and unread, so the card keeps its height when put back goes away.
struct WayBack {
    std::function<void()> run;

    bool visible() const { return static_cast<bool>(run); }
    /// "Put Back" is a link only when it can be clicked; otherwise the same words as plain text.
    bool isLink() const { return visible(); }
    void click() const
    {
        if (run)
            run();
    }
};

/// The page a flow shows when its work is done: a drawn check mark, a number that counts up to the result,
/// one line that says what happened, the way back, the items that were skipped with a button that copies
/// them, and one button that moves on, answering Return and Escape alike.
struct DoneCard {
    struct Skipped {
        std::string name;
        std::string reason;
        friend bool operator==(const Skipped&, const Skipped&) = default;
    };
    /// When the card shows only some of the skipped items: how many there are, and the whole list's text.
    struct SkippedAll {
        std::int64_t count = 0;
        std::function<std::string()> copy;
    };
    struct Next {
        std::string title;
        std::function<void()> run;
    };

    static constexpr double maxWidth = 440;
    static constexpr double padding = 24;
    static constexpr double spacing = 8;
    static constexpr double checkSize = 44;
    /// Below the check mark, above the skipped list and above the button that moves on.
    static constexpr double checkGap = 4;
    static constexpr double skippedGap = 8;
    static constexpr double nextGap = 16;
    /// Inside the skipped list's raised card, and between its rows.
    static constexpr double skippedPadding = 12;
    static constexpr double skippedSpacing = 4;

    double value = 0;
    /// Writes the number for display.
    std::function<std::string(double)> text;
    std::string line;
    std::vector<Skipped> skipped;
    std::optional<SkippedAll> skippedAll;
    /// How many rows an owner's list makes as they come into view, when it gives one in place of
    /// `skipped`: tens of thousands of rows are neither copied nor made at once. `skippedAll` then gives
    /// the copy.
    std::optional<std::int64_t> listRows;
    std::shared_ptr<Pasteboard> pasteboard;
    /// Takes the work back; empty when it cannot be.
    std::function<void()> putBack;
    Next next;

    /// The number the counter reaches; 0 for a value that is not a number, which no text or roll could show.
    double target() const;
    /// How the counter goes from 0 to `target` when the card comes on screen: nothing (at once) under
    /// reduced motion or where nobody sees it, else ease-out over 0.6 s.
    static std::optional<Animation> counter(bool reduceMotion, bool offscreen = false);
    /// The number as its owner writes it; empty without a writer.
    std::string numberText(double shown) const;

    WayBack wayBack() const { return {putBack}; }

    /// The skipped list shows only with rows to show, whatever `skippedAll` says.
    bool showsSkipped() const { return !skipped.empty() || listRows.value_or(0) > 0; }
    /// "Skipped: 12": the full count when the card shows only some, else the rows', the owner's list's
    /// included.
    std::string skippedHeader() const;
    /// "A: in use", one per row, verbatim.
    std::vector<std::string> skippedRows() const;
    /// The text Copy writes: the full list's when the card shows only some, else the rows joined by line
    /// feeds, none after the last.
    std::string copyText() const;
    /// Copy: empties the pasteboard, then writes `copyText` as plain text.
    void copy() const;

    /// The button that moves on, and Return and Escape.
    void moveOn() const;
};

/// What the done card is drawn with, beyond its parts' own looks.
struct DoneCardLook {
    FontToken numberFont = Font::bigNumber;
    Color numberColor;
    FontToken lineFont = Font::bodyText;
    Color lineColor;
    FontToken rowFont = Font::captionText;
    Color rowColor;
    FontToken wayBackFont = Font::bodyText;
    Color wayBackColor;
    FontToken putBackFont = Font::bodyText.weighted(FontWeight::semibold);
    Color putBackColor;
    double wayBackSpacing = 4;

    friend bool operator==(const DoneCardLook&, const DoneCardLook&) = default;
};

DoneCardLook doneCardLook(const Accent& accent);

} // namespace tessary::ui
