/*
 * Pushes the owner's inputs into a date control and routes picked dates back through `picked`,
 * which each update replaces.
 */
#include "TessaryUI/FieldPieces/DateField.h"

namespace tessary::ui {

std::uint32_t DateFieldModel::elements(bool time)
{
    // With time the masks combine: 0xE0 | 0x0C is 0xEC.
    return time ? DateElements::yearMonthDay | DateElements::hourMinute : DateElements::yearMonthDay;
}

void DateFieldModel::update(DateControl& control, const DateFieldInputs& inputs, std::function<void(Date)> write)
{
    // An empty std::function would throw when changed() calls it, so a no-op stands in.
    picked = write ? std::move(write) : [](Date) {};
    control.setElements(elements(inputs.time));
    control.setMinimum(inputs.earliest);
    if (control.date() != inputs.selection)
        control.setDate(inputs.selection);
    control.setAccessibilityLabel(inputs.title);
}

GlassDatePickerLook glassDatePickerLook()
{
    GlassDatePickerLook look;
    look.fill = Surface::control();
    look.stroke = Surface::controlStroke();
    look.text = Ink::primary();
    return look;
}

} // namespace tessary::ui
