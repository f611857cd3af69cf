#pragma once

#include "TessaryUI/Tokens/Color.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tessary::ui {

/// The one colour panel the whole application shares: every colour well opens the same panel.
class ColorPanel {
public:
    using Token = std::uint64_t;

    virtual ~ColorPanel() = default;
    virtual void setShowsAlpha(bool shows) = 0;
    virtual void setColor(const RGBA& color) = 0;
    virtual RGBA color() const = 0;
    /// Shows the panel in front, without taking the keyboard.
    virtual void orderFront() = 0;
    /// Calls `changed` after every change of the panel's colour, until removed by the token returned.
    virtual Token observe(std::function<void()> changed) = 0;
    virtual void removeObserver(Token token) = 0;
};

/// One colour well's claim on the shared panel. Only the link that opened the panel last, the current
/// one, receives its changes; a link opened again keeps its first registration.
class ColorLink : public std::enable_shared_from_this<ColorLink> {
public:
    using Receiver = std::function<void(const RGBA&)>;

    explicit ColorLink(ColorPanel& panel) : panel_(panel) {}
    ColorLink(const ColorLink&) = delete;
    ColorLink& operator=(const ColorLink&) = delete;

    /// The link that owns the panel at the moment, if it still exists.
    static std::weak_ptr<ColorLink>& current();

    /// Makes this link current and shows `color` in the panel, with an opacity slider when `opacity`;
    /// the panel's changes go to `picked` from now on.
    void open(const RGBA& color, bool opacity, Receiver picked);
    /// Stops receiving: unregisters from the panel and gives up being current. The panel stays open.
    void detach();

    bool registered() const { return token_.has_value(); }

private:
    void panelChanged() const;

    ColorPanel& panel_;
    Receiver picked_;
    std::optional<ColorPanel::Token> token_;
};

/// What a colour well is drawn with: a round swatch of the colour inside a small capsule.
struct GlassColorWellLook {
    double swatch = 18;
    Color swatchStroke;
    double padding = 4;
    Color fill;
    Color stroke;
    double strokeWidth = 1;

    friend bool operator==(const GlassColorWellLook&, const GlassColorWellLook&) = default;
};

GlassColorWellLook glassColorWellLook();

} // namespace tessary::ui
