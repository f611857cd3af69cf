/*
 * Each intent only wraps its work in a closure for the inbox to run on the model, so what the
 * model returns is dropped.
 */
#include "Uninstall/views/Intents/AppIntents.h"

#include "Uninstall/model/state/UninstallModel.h"

namespace uninstall::views {

void UninstallAppIntent::perform(WayInInbox& inbox) const
{
    // The name is copied because the closure may outlive this intent.
    inbox.run([name = appName](UninstallModel& model) { (void)model.uninstallNamed(name); });
}

void FindLeftoversIntent::perform(WayInInbox& inbox) const
{
    inbox.run([](UninstallModel& model) { model.setArea(Area::leftovers); });
}

void RemoveLeftoversIntent::perform(WayInInbox& inbox) const
{
    inbox.run([](UninstallModel& model) {
        model.setArea(Area::apps);
        (void)model.removeSureLeftoversNow();
    });
}

} // namespace uninstall::views
