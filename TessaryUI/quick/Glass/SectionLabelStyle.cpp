#include "TessaryUI/quick/Glass/SectionLabelStyle.h"

#include "TessaryUI/Glass/SectionLabel.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

SectionLabelStyle::SectionLabelStyle(QObject* parent) : Style(parent) {}

void SectionLabelStyle::setText(const QString& text) { change(text_, text); }

QVariantMap SectionLabelStyle::build(const StyleContext& context) const
{
    const SectionLabelSpec label = sectionLabelSpec();
    QFont font = toQFont(label.font);
    font.setLetterSpacing(QFont::AbsoluteSpacing, label.tracking);
    return {
        {QStringLiteral("caption"), QString::fromStdString(SectionLabelSpec::caption(text_.toStdString()))},
        {QStringLiteral("font"), font},
        {QStringLiteral("color"), toQColor(label.color, context.scheme)},
        {QStringLiteral("heading"), label.isHeading},
    };
}

} // namespace tessary::ui::quick
