/*
 * Works out an action bar's look by filling a temporary `ActionBar` with the four inputs and
 * asking it for its measures, colours and key answers. The setters pass their values through
 * `change`; `choose` builds a complete look and lets `keep` compare or store it in `look_`. The
 * rules themselves stay in `ActionBar`, so this class only converts their results to Qt types.
 */
#include "TessaryUI/quick/FlowShell/ActionBarStyle.h"

#include "TessaryUI/FlowShell/ActionBar.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

ActionBarStyle::ActionBarStyle(QObject* parent) : Style(parent) {}

void ActionBarStyle::setActionEnabled(bool enabled) { change(actionEnabled_, enabled); }
void ActionBarStyle::setReturnKey(bool returnKey) { change(returnKey_, returnKey); }
void ActionBarStyle::setBusy(bool busy) { change(busy_, busy); }
void ActionBarStyle::setNoteIsLink(bool link) { change(noteIsLink_, link); }

ActionBarStyleLook ActionBarStyle::build(const StyleContext& context) const
{
    // The rules need only whether there is a note link and a busy state, not their texts.
    ActionBar bar;
    bar.enabled = actionEnabled_;
    bar.returnKey = returnKey_;
    // A default `Busy` is enough: its presence marks the state.
    if (busy_)
        bar.busy = ActionBar::Busy{};
    // The callback does nothing and is never meant to run here; it only makes the note count as a
    // link.
    if (noteIsLink_)
        bar.note = ActionBar::Note{{}, {}, [] {}};
    // Taken after all inputs are set, so the spec reflects the whole state.
    const ActionBarSpec spec = bar.spec(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        .spacing = spec.spacing,
        .padding = spec.padding,
        .minHeight = spec.minHeight,
        .background = toQColor(spec.background, scheme),
        .hairline = toQColor(spec.hairline, scheme),
        .hairlineHeight = spec.hairlineHeight,
        .textSpacing = spec.textSpacing,
        .lineFont = toQFont(spec.lineFont),
        .lineColor = toQColor(spec.lineColor, scheme),
        .noteFont = toQFont(spec.noteFont),
        .noteColor = toQColor(spec.noteColor, scheme),
        .minSpacer = spec.minSpacer,
        .showsButton = bar.showsButton(),
        .returnRuns = bar.answers(ActionBar::Key::plainReturn),
        .commandReturnRuns = bar.answers(ActionBar::Key::commandReturn),
    };
}

bool ActionBarStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
