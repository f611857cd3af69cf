#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <algorithm>
#include <optional>
#include <span>

namespace tessary::ui {

/// What a chip picker is drawn with: a capsule tray of chips, the chosen one lit by an accent capsule.
struct ChipPickerLook {
    double spacing = 2;
    double padding = 2;
    Color tray;
    Color trayStroke;
    double strokeWidth = 1;
    /// Every chip is as wide as its text in `litFont`, so choosing it never changes its width.
    FontToken litFont{12, FontWeight::semibold, FontDesign::standard};
    FontToken plainFont = Font::controlLabel;
    Color litText;
    Color plainText;
    double chipPadding = 10;
    double chipMinHeight = 24;
    Gradient lit;
    Color litEdge;
    Shadow litShadow;

    friend bool operator==(const ChipPickerLook&, const ChipPickerLook&) = default;
};

ChipPickerLook chipPickerLook(const Accent& accent);

/// Chooses one of a few distinct options; the choice lives with the owner.
struct ChipPicker {
    /// The place of the lit chip: the option equal to the selection, none when the selection is not
    /// among the options (then every chip is unlit and all are still shown).
    template <typename Option>
    static std::optional<std::size_t> litIndex(std::span<const Option> options, const Option& selection)
    {
        const auto found = std::find(options.begin(), options.end(), selection);
        if (found == options.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - options.begin());
    }
    /// How the lit capsule slides to a chip chosen by a click. A change of selection made elsewhere
    /// moves it at once.
    static Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }
};

} // namespace tessary::ui
