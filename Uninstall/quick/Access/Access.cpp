/*
 * The Full Disk Access state is worked out once at construction and then served as texts and flags
 * to the sheet and the banner. The permission monitor supplies the grant and the loss, the stored
 * flag says whether the user has answered before, and `accessLaunch` turns the three into
 * `showStep_` and `again_`. Afterwards the sheet can only be closed, while the main button follows
 * the monitor through `grantedChanged`.
 */
#include "Uninstall/quick/Access/Access.h"

#include "TessaryKit/permissions/Permission.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/Access/AccessLaunch.h"
#include "Uninstall/views/Access/AccessSheet.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

namespace {

// No forced value gives an empty check, which leaves the monitor to its own probe; a forced
// `false` gives a real check that answers false.
tessary::ui::PermissionMonitor::Check forcedCheck(std::optional<bool> forced)
{
    if (!forced)
        return {};
    return [granted = *forced] { return granted; };
}

} // namespace

Access::Access(std::shared_ptr<tessary::Defaults> defaults, std::optional<bool> forced, std::string productName,
               tessary::ui::quick::PermissionMonitorSetup setup, QObject* parent)
    : Access(std::move(defaults), forcedCheck(forced), std::move(productName), std::move(setup), parent)
{
}

Access::Access(std::shared_ptr<tessary::Defaults> defaults, tessary::ui::PermissionMonitor::Check check,
               std::string productName, tessary::ui::quick::PermissionMonitorSetup setup, QObject* parent)
    : QObject(parent), defaults_(std::move(defaults)), productName_(qtext(productName))
{
    // Parented to this object, which deletes it. `defaults_` is used since the parameter has been
    // moved from.
    monitor_ = new tessary::ui::quick::PermissionMonitorObject(tessary::Permission::fullDiskAccess(), std::move(check),
                                                               defaults_, std::move(setup), this);
    connect(monitor_, &tessary::ui::quick::PermissionMonitorObject::grantedChanged, this, &Access::grantedChanged);
    const bool granted = monitor_->granted();
    // Asked once: a loss is told a single time, and the memory forgets the grant as it tells it.
    const bool lost = monitor_->checkLost();
    const bool asked = defaults_->flag(askedKey).value_or(false);
    const views::AccessLaunch launch = views::accessLaunch(asked, granted, lost);
    showStep_ = launch.showStep;
    again_ = launch.again;
}

Access::~Access() = default;

void Access::setShowStep(bool shown)
{
    // Only the change from shown to hidden passes, so a repeated close emits nothing.
    if (shown || !showStep_)
        return;
    showStep_ = false;
    emit showStepChanged();
}

// `again_` is fixed after construction, so these texts can be constant properties.
QString Access::title() const { return qtext(views::accessWording(again_, productName_.toStdString()).title); }
QString Access::why() const { return qtext(views::accessWording(again_, productName_.toStdString()).why); }
QString Access::without() const { return qtext(Words::fda::without()); }
QString Access::reopenTitle() const { return qtext(Words::fda::reopenButton()); }
QString Access::reopenHelp() const { return qtext(Words::fda::reopen()); }
QString Access::mainTitle() const { return qtext(views::accessMainButton(monitor_->granted()).title); }
bool Access::mainProminent() const { return views::accessMainButton(monitor_->granted()).prominent; }
QString Access::offLine() const { return qtext(Words::fdaState(false)); }
QString Access::turnOnTitle() const { return qtext(Words::fda::turnOn()); }

// The flag is stored first, so listeners to either signal already find the answer kept. `finished`
// goes out even if the sheet was hidden before.
void Access::finish()
{
    defaults_->setFlag(askedKey, true);
    setShowStep(false);
    emit finished();
}

void Access::relaunch()
{
    // Does nothing until the host has set the callback.
    if (onRelaunch)
        onRelaunch();
}

} // namespace uninstall::quick
