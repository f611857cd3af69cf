/*
 * Builds a section label's look from its text and a fixed spec. The caption is derived anew from
 * the stored text on each build, so `text` keeps the spelling it was given.
 */
#include "TessaryUI/quick/Glass/SectionLabelStyle.h"

#include "TessaryUI/Glass/SectionLabel.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SectionLabelStyle::SectionLabelStyle(QObject* parent) : Style(parent) {}

void SectionLabelStyle::setText(const QString& text) { change(text_, text); }

SectionLabelStyleLook SectionLabelStyle::build(const StyleContext& context) const
{
    const SectionLabelSpec label = sectionLabelSpec();
    QFont font = toQFont(label.font);
    // The spacing type matters: absolute spacing adds pixels, so 1 widens each gap by one pixel,
    // while as a percentage 100 would mean unchanged.
    font.setLetterSpacing(QFont::AbsoluteSpacing, label.tracking);
    return {
        .caption = QString::fromStdString(SectionLabelSpec::caption(text_.toStdString())),
        .font = font,
        .color = toQColor(label.color, context.scheme),
        .heading = label.isHeading,
    };
}

bool SectionLabelStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
