/*
 * Ties a piece's look to the environment of its parent object. Attaching finds that environment
 * and listens to it; each refresh gathers a fresh context and hands it to the piece's `choose`,
 * and `lookChanged` goes out only when that reports a difference.
 */
#include "TessaryUI/quick/Environment/Style.h"

#include "TessaryUI/Tokens/Appearance.h"

#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"

namespace tessary::ui::quick {

Style::Style(QObject* parent) : QObject(parent) {}

StyleContext Style::context() const
{
    // Also the case once the environment has been destroyed, as the guarded pointer then reads
    // null.
    if (!environment_) {
        const SystemSettings& system = SystemSettings::shared();
        return {Accent(), Appearance::scheme(system.appearance().toStdString()), system.reduceMotion(),
                system.reduceTransparency(), false};
    }
    return {environment_->accent(), environment_->scheme(), environment_->reduceMotion(),
            environment_->reduceTransparency(), environment_->offscreen()};
}

void Style::classBegin() { attach(); }

void Style::componentComplete() { attach(); }

void Style::attach()
{
    // The host item is the parent QML gives an object declared inside it.
    if (!environment_ && parent()) {
        environment_ = Environment::of(parent());
        if (environment_)
            connect(environment_, &Environment::changed, this, &Style::refresh);
    }
    // Runs on both attach calls, so the second one takes in the inputs QML assigned in between.
    refresh();
}

void Style::refresh()
{
    if (choose(context()))
        emit lookChanged();
}

} // namespace tessary::ui::quick
