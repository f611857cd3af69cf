#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// A moment, to the millisecond.
using Date = std::chrono::sys_time<std::chrono::milliseconds>;

/// Which parts of a date a date control lets the user edit.
namespace DateElements {
inline constexpr std::uint32_t yearMonthDay = 0xE0;
inline constexpr std::uint32_t hourMinute = 0x0C;
} // namespace DateElements

/// The on-screen control a date field drives: it shows and edits one date.
class DateControl {
public:
    virtual ~DateControl() = default;
    virtual Date date() const = 0;
    virtual void setDate(Date date) = 0;
    virtual void setElements(std::uint32_t elements) = 0;
    /// No minimum when none.
    virtual void setMinimum(std::optional<Date> minimum) = 0;
    virtual void setAccessibilityLabel(const std::string& label) = 0;
};

/// What the owner passes a date field each time it is drawn.
struct DateFieldInputs {
    /// Read by screen readers, never drawn.
    std::string title;
    Date selection{};
    /// The earliest date that may be picked, if any.
    std::optional<Date> earliest;
    /// Whether hours and minutes are shown beside the date.
    bool time = false;
};

/// Keeps a date control in step with its owner's value: every update rebinds where picked dates go and
/// hands the control the owner's date only when it differs, so an edit in progress is not disturbed.
class DateFieldModel {
public:
    /// Where the control's picked dates go: the latest owner's value. Does nothing until the first update.
    std::function<void(Date)> picked = [](Date) {};

    /// The control's elements: the date, and with `time` hours and minutes too.
    static std::uint32_t elements(bool time);

    void update(DateControl& control, const DateFieldInputs& inputs, std::function<void(Date)> write);
    /// The control's action: the user picked a date.
    void changed(const DateControl& sender) const { picked(sender.date()); }
};

/// What the date field is drawn with: a rounded control background around the control's text.
struct GlassDatePickerLook {
    double horizontalPadding = 8;
    double minHeight = 28;
    double radius = 8;
    Color fill;
    Color stroke;
    double strokeWidth = 1;
    FontToken font = Font::bodyText;
    Color text;

    friend bool operator==(const GlassDatePickerLook&, const GlassDatePickerLook&) = default;
};

GlassDatePickerLook glassDatePickerLook();

} // namespace tessary::ui
