/*
 * Puts a PermissionMonitor behind a QObject. The constructor chooses the scheduler, its own
 * TimerScheduler when the setup gives none, builds the monitor on it and turns the monitor's two
 * callbacks into signals.
 */
#include "TessaryUI/quick/Permissions/PermissionMonitorObject.h"

#include "TessaryUI/quick/LoopLayerView/TimerScheduler.h"

#include <QPointer>

namespace tessary::ui::quick {

PermissionMonitorObject::PermissionMonitorObject(Permission permission, PermissionMonitor::Check check,
                                                 std::shared_ptr<Defaults> memory, PermissionMonitorSetup setup,
                                                 QObject* parent)
    : QObject(parent), calls_(std::move(setup.calls))
{
    Scheduler* scheduler = setup.scheduler;
    if (!scheduler) {
        ownScheduler_ = std::make_unique<TimerScheduler>();
        scheduler = ownScheduler_.get();
    }
    monitor_ = std::make_unique<PermissionMonitor>(std::move(permission), std::move(check), std::move(memory),
                                                   *scheduler, std::move(setup.options));
    // A receiver may delete this object when told; the second signal then reaches nobody.
    const QPointer<PermissionMonitorObject> self(this);
    // The callback's bool is dropped: the signal carries no value, and views read granted() again.
    monitor_->onGranted = [self](bool) {
        if (self)
            emit self->grantedChanged();
    };
    monitor_->onChange = [self](GrantWatch::Change change) {
        if (self)
            emit self->changed(change == GrantWatch::Change::landed ? Change::Landed : Change::Lost);
    };
}

// Defaulted here and not in the header, where TimerScheduler is only declared and unique_ptr could
// not delete it.
PermissionMonitorObject::~PermissionMonitorObject() = default;

void PermissionMonitorObject::open()
{
    // The live table is fetched once and kept for later presses.
    if (!calls_)
        calls_ = MacCalls::live();
    monitor_->open(*calls_);
}

} // namespace tessary::ui::quick
