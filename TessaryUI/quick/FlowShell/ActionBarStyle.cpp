#include "TessaryUI/quick/FlowShell/ActionBarStyle.h"

#include "TessaryUI/FlowShell/ActionBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

ActionBarStyle::ActionBarStyle(QObject* parent) : Style(parent) {}

void ActionBarStyle::setActionEnabled(bool enabled) { change(actionEnabled_, enabled); }
void ActionBarStyle::setReturnKey(bool returnKey) { change(returnKey_, returnKey); }
void ActionBarStyle::setBusy(bool busy) { change(busy_, busy); }
void ActionBarStyle::setNoteIsLink(bool link) { change(noteIsLink_, link); }

QVariantMap ActionBarStyle::build(const StyleContext& context) const
{
    // The rules need only whether there is a note link and a busy state, not their texts.
    ActionBar bar;
    bar.enabled = actionEnabled_;
    bar.returnKey = returnKey_;
    if (busy_)
        bar.busy = ActionBar::Busy{};
    if (noteIsLink_)
        bar.note = ActionBar::Note{{}, {}, [] {}};
    const ActionBarSpec spec = bar.spec(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), spec.spacing},
        {QStringLiteral("padding"), spec.padding},
        {QStringLiteral("minHeight"), spec.minHeight},
        {QStringLiteral("background"), toQColor(spec.background, scheme)},
        {QStringLiteral("hairline"), toQColor(spec.hairline, scheme)},
        {QStringLiteral("hairlineHeight"), spec.hairlineHeight},
        {QStringLiteral("textSpacing"), spec.textSpacing},
        {QStringLiteral("lineFont"), toQFont(spec.lineFont)},
        {QStringLiteral("lineColor"), toQColor(spec.lineColor, scheme)},
        {QStringLiteral("noteFont"), toQFont(spec.noteFont)},
        {QStringLiteral("noteColor"), toQColor(spec.noteColor, scheme)},
        {QStringLiteral("minSpacer"), spec.minSpacer},
        {QStringLiteral("showsButton"), bar.showsButton()},
        {QStringLiteral("returnRuns"), bar.answers(ActionBar::Key::plainReturn)},
        {QStringLiteral("commandReturnRuns"), bar.answers(ActionBar::Key::commandReturn)},
    };
}

} // namespace tessary::ui::quick
